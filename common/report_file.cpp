#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
        throw IoError::FromErrno(errno, path_, IoOperation::kCreate);
    }
}

ReportFile::~ReportFile() {
    if (fd_ < 0) {
        return;
    }
    try {
        Flush();
    } catch (...) {
        // Nothing can be reported from here; Close() is the way to hear of it.
    }
    ::close(fd_);
}

void ReportFile::Write(std::string_view bytes) {
    if (fd_ < 0) {
        throw IoError(io_code::kFileNotOpen, path_, IoOperation::kWrite);
    }
    while (!bytes.empty()) {
        const std::size_t taken = std::min(bytes.size(), kBufferSize - buffered_);
        std::memcpy(buffer_.data() + buffered_, bytes.data(), taken);
        buffered_ += taken;
        bytes.remove_prefix(taken);
        if (buffered_ == kBufferSize) {
            Flush();
        }
    }
}

void ReportFile::Flush() {
    std::string_view bytes(buffer_.data(), buffered_);
    buffered_ = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoError::FromErrno(errno, path_, IoOperation::kWrite);
        }
        if (written == 0) {
            // Nothing taken and no error: the disk is full.
            throw IoError::FromErrno(ENOSPC, path_, IoOperation::kWrite);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void ReportFile::Close() {
    if (fd_ < 0) {
        return;
    }
    const int fd = fd_;
    try {
        Flush();
    } catch (...) {
        fd_ = -1;
        ::close(fd);
        throw;
    }
    fd_ = -1;
    if (::close(fd) != 0) {
        throw IoError::FromErrno(errno, path_, IoOperation::kClose);
    }
}

}  // namespace stalvo
