#include <cerrno>

#include "common/platform/file.h"

namespace stalvo::platform {

IoError ErrnoError(int errnoValue, const std::string& path, IoOperation operation) {
    // Any other error is told by its code alone: the folder is not asked for.
    const bool folderExists = errnoValue != ENOENT || FolderOfPathExists(path);
    return IoError::FromErrno(errnoValue, path, operation, folderExists);
}

}  // namespace stalvo::platform
