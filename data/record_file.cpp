#include "data/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "common/io_error.h"

namespace stalvo {

std::string CutFolder(const std::string& folder) {
    return folder.substr(0, kFolderCapacity);
}

void CloseBoth(RecordFile& first, RecordFile& second) {
    try {
        first.Close();
    } catch (...) {
        second.Discard();
        throw;
    }
    second.Close();
}

RecordFile::~RecordFile() {
    Discard();
}

void RecordFile::Open(const std::string& path, std::size_t recordSize) {
    Discard();
    // O_NONBLOCK keeps a FIFO put in place of a data file from stalling the open; it changes
    // nothing for a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        throw IoError::FromErrno(errno, path, IoOperation::kOpen);
    }
    fd_ = fd;
    recordSize_ = recordSize;
    path_ = path;
    reads_ = 0;
}

void RecordFile::Close() {
    if (fd_ < 0) {
        return;
    }
    const int fd = fd_;
    fd_ = -1;
    // On Linux the descriptor is released even when close reports EINTR.
    if (::close(fd) != 0 && errno != EINTR) {
        throw IoError::FromErrno(errno, path_, IoOperation::kClose);
    }
}

void RecordFile::Discard() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void RecordFile::Read(std::int64_t n, MutableBytes into) {
    ++reads_;
    if (readLog_ != nullptr) {
        readLog_->push_back(n);
    }
    if (fd_ < 0) {
        throw IoError(io_code::kFileNotOpen, path_, IoOperation::kRead);
    }
    if (n < 0) {
        throw IoError(io_code::kNegativePosition, path_, IoOperation::kRead);
    }
    CheckRange(into.size(), 0, recordSize_);
    const auto size = static_cast<std::int64_t>(recordSize_);
    if (size > 0 && n > std::numeric_limits<off_t>::max() / size - 1) {
        throw IoError(io_code::kReadBeyondEnd, path_, IoOperation::kRead);
    }
    const off_t start = static_cast<off_t>(n * size);
    std::size_t done = 0;
    while (done < recordSize_) {
        const ssize_t got =
            ::pread(fd_, into.data() + done, recordSize_ - done, start + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoError::FromErrno(errno, path_, IoOperation::kRead);
        }
        if (got == 0) {
            throw IoError(io_code::kReadBeyondEnd, path_, IoOperation::kRead);
        }
        done += static_cast<std::size_t>(got);
    }
}

std::int64_t RecordFile::RecordCount() const {
    if (fd_ < 0) {
        throw IoError(io_code::kFileNotOpen, path_, IoOperation::kSize);
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        throw IoError::FromErrno(errno, path_, IoOperation::kSize);
    }
    if (recordSize_ == 0 || info.st_size <= 0) {
        return 0;
    }
    return static_cast<std::int64_t>(info.st_size) / static_cast<std::int64_t>(recordSize_);
}

RecordFile::Stamp RecordFile::FileStamp() const {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
        return {};
    }
    return Stamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                 static_cast<std::uint64_t>(info.st_size),
                 static_cast<std::int64_t>(info.st_mtim.tv_sec),
                 static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace stalvo
