#include "common/io_error.h"

#include <sys/stat.h>

#include <cerrno>

namespace stalvo {

IoError::IoError(int code) : std::runtime_error(MessageFor(code)), code_(code) {}

std::string IoError::MessageFor(int code) {
    switch (code) {
        case io_code::kFileNotFound:
            return "File not found";
        case io_code::kInvalidFilename:
            return "Invalid filename";
        case io_code::kTooManyOpenFiles:
            return "Too many open files";
        case io_code::kAccessDenied:
            return "File access denied";
        case io_code::kReadBeyondEnd:
            return "Read beyond end of file";
        default:
            return "I/O error " + std::to_string(code);
    }
}

namespace {

bool FolderOfExists(const std::string& path) {
#ifdef _WIN32
    const auto slash = path.find_last_of("/\\");
#else
    const auto slash = path.find_last_of('/');
#endif
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat info {};
    return ::stat(folder.empty() ? "/" : folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

IoError IoError::FromErrno(int errnoValue, const std::string& path) {
    switch (errnoValue) {
        case ENOENT:
            return IoError(FolderOfExists(path) ? io_code::kFileNotFound
                                                : io_code::kInvalidFilename);
        case ENOTDIR:
        case ENAMETOOLONG:
            return IoError(io_code::kInvalidFilename);
        case EMFILE:
        case ENFILE:
            return IoError(io_code::kTooManyOpenFiles);
        case EACCES:
        case EISDIR:
        case EPERM:
        case EROFS:
            return IoError(io_code::kAccessDenied);
        default:
            return IoError(errnoValue);
    }
}

}  // namespace stalvo
