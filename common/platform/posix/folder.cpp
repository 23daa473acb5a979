/*
 * Changes the folder that the whole process resolves relative paths from; an empty name is
 * reported as ENOENT without calling chdir.
 */
#include <unistd.h>

#include <cerrno>

#include "common/io_error.h"
#include "common/platform/file.h"
#include "common/platform/platform.h"

namespace stalvo::platform {

void ChangeFolder(const std::string& folder) {
    if (folder.empty() || ::chdir(folder.c_str()) != 0) {
        throw ErrnoError(folder.empty() ? ENOENT : errno, folder, IoOperation::kChangeFolder);
    }
}

}  // namespace stalvo::platform
