#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/io_error.h"
#include "common/text_out.h"

namespace stalvo {

namespace {

#ifdef O_CLOEXEC
constexpr int kNoInherit = O_CLOEXEC;
#else
constexpr int kNoInherit = 0;
#endif

// The report is bytes with its own CR LF line ends: no line-end translation on the way out.
#ifdef O_BINARY
constexpr int kBinary = O_BINARY;
#else
constexpr int kBinary = 0;
#endif

}  // namespace

ReportFile::ReportFile(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | kNoInherit | kBinary, 0644);
    if (fd_ < 0) {
        throw IoError::FromErrno(errno, path_);
    }
}

ReportFile::~ReportFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void ReportFile::Write(std::string_view bytes) {
    if (fd_ < 0) {
        throw IoError(io_code::kFileNotOpen);
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoError::FromErrno(errno, path_);
        }
        if (written == 0) {
            // Nothing taken and no error: the disk is full.
            throw IoError::FromErrno(ENOSPC, path_);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void ReportFile::Close() {
    if (fd_ < 0) {
        return;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        throw IoError::FromErrno(errno, path_);
    }
}

}  // namespace stalvo
