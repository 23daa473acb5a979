/*
 * Does the file work on Linux with plain descriptor calls and turns their errno values into
 * IoError through ErrnoError. Data files come from the one opener behind DiskFiles(), which hands
 * out objects that own their descriptor and read by position; the report goes out in sequence
 * through OutputFile. Both kinds are opened by OpenRegularFile, so that a pipe or a device is
 * refused with a code of its own. To replace a file, ReplacementTarget names the path that
 * MoveFileOverPath must then rename over.
 */
#include "common/platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "common/io_error.h"
#include "common/platform/posix/regular_file.h"
#include "common/platform/watch.h"

namespace stalvo::platform {

namespace {

// The values are matched to the fields by position, and neighbours share a type: a changed order
// in FileStamp would compile and mix up the times.
FileStamp StampOf(const struct stat& info) {
    return FileStamp{static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec),
                     static_cast<std::int64_t>(info.st_mtim.tv_nsec),
                     static_cast<std::int64_t>(info.st_ctim.tv_sec),
                     static_cast<std::int64_t>(info.st_ctim.tv_nsec)};
}

class DiskInputFile final : public InputFile {
  public:
    // Takes over the descriptor; the opening stamp is made from the status already taken, without
    // another system call.
    DiskInputFile(int fd, std::string path, const struct stat& opened, bool throughLink)
        : fd_(fd), path_(std::move(path)), opened_(StampOf(opened)), throughLink_(throughLink) {}
    ~DiskInputFile() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    DiskInputFile(const DiskInputFile&) = delete;
    DiskInputFile& operator=(const DiskInputFile&) = delete;

    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
        if (fd_ < 0) {
            throw IoError(io_code::kFileNotOpen, path_, IoOperation::kRead);
        }
        // Written as a subtraction because offset plus length could wrap round. With a 64-bit
        // off_t and a 16-byte buffer, offsets above 2^63 - 17 end here, so the cast below stays in
        // range.
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) - into.size()) {
            return 0;  // no file reaches so far
        }
        std::size_t done = 0;
        while (done < into.size()) {
            const ssize_t got = ::pread(fd_, into.data() + done, into.size() - done,
                                        static_cast<off_t>(offset + done));
            if (got < 0) {
                // A signal came before any byte was read; `done` is unchanged, so the same
                // position is asked again.
                if (errno == EINTR) {
                    continue;
                }
                throw ErrnoError(errno, path_, IoOperation::kRead);
            }
            // The file ends here now, even if it was longer when opened; the bytes read so far are
            // returned.
            if (got == 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
            // A read that stopped short where the file ended at its open: the end of the file,
            // which another read would only confirm (a file's last block, a file smaller than
            // a block).
            if (done < into.size() && offset + done >= opened_.size) {
                // For a file of 1000 bytes at its open, read from 0 into 4096 bytes, the first
                // call gives 1000 and the loop ends without a second.
                break;
            }
        }
        return done;
    }

    std::uint64_t Size() const override {
        struct stat info {};
        if (fd_ < 0) {
            throw IoError(io_code::kFileNotOpen, path_, IoOperation::kSize);
        }
        // Asks the system again instead of using the opening stamp, so that growth or a cut since
        // then shows.
        if (::fstat(fd_, &info) != 0) {
            throw ErrnoError(errno, path_, IoOperation::kSize);
        }
        return info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    }

    FileStamp Stamp() const noexcept override {
        struct stat info {};
        if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
            return {};
        }
        return StampOf(info);
    }

    FileStamp OpenedStamp() const noexcept override { return fd_ < 0 ? FileStamp{} : opened_; }
    bool ThroughLink() const noexcept override { return throughLink_; }

    void Close() override {
        if (fd_ < 0) {
            return;
        }
        const int fd = fd_;
        // Cleared before the close, so that an error thrown below leaves the object closed and the
        // destructor does not close a number that may by then belong to another file.
        fd_ = -1;
        // On Linux the descriptor is released even when close reports EINTR.
        if (::close(fd) != 0 && errno != EINTR) {
            throw ErrnoError(errno, path_, IoOperation::kClose);
        }
    }

  private:
    int fd_;
    std::string path_;
    FileStamp opened_;
    bool throughLink_;
};

class DiskOpener final : public FileOpener {
  public:
    std::unique_ptr<InputFile> OpenInput(const std::string& path) override {
        // Not through a link first: only a link pays for the second open that tells it.
        RegularFile opened = OpenRegularFile(path.c_str(), O_RDONLY | O_NOFOLLOW);
        // O_NOFOLLOW refuses a link only as the last part of the path; a working link among its
        // folders is followed and leaves this false.
        const bool throughLink = opened.fd < 0 && opened.error == ELOOP;
        if (throughLink) {
            opened = OpenRegularFile(path.c_str(), O_RDONLY);
        }
        if (opened.notRegular) {
            throw IoError(io_code::kNotRegularFile, path, IoOperation::kOpen);
        }
        if (opened.fd < 0) {
            throw ErrnoError(opened.error, path, IoOperation::kOpen);
        }
        const int fd = opened.fd;
        // Until the object exists nobody owns the descriptor, and both the allocation and the copy
        // of the path can throw.
        try {
            return std::make_unique<DiskInputFile>(fd, path, opened.info, throughLink);
        } catch (...) {
            ::close(fd);
            throw;
        }
    }

    std::optional<FileStamp> StampAt(const std::string& path) override {
        // Follows links, so the stamp can be compared with that of a file opened through the same
        // link.
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            return std::nullopt;
        }
        return StampOf(info);
    }

    std::unique_ptr<FolderWatch> Watch(const std::string& folder) override {
        return WatchDiskFolder(folder);
    }
};

}  // namespace

bool FolderOfPathExists(const std::string& path) {
    const std::string folder = IoError::FolderOf(path);
    struct stat info {};
    // The folder keeps its closing separator ("/x/Data/" for "/x/Data/jockey.MAP"), and a link to
    // a folder counts as one.
    return ::stat(folder.empty() ? "." : folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

FileOpener& DiskFiles() {
    static DiskOpener opener;
    return opener;
}

OutputFile::OutputFile(const std::string& path) : path_(path) {
    // An existing file loses its contents already here, before the first Write(). The mode matters
    // only for a new file, and the process's umask can narrow it.
    const RegularFile opened = OpenRegularFile(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (opened.notRegular) {
        throw IoError(io_code::kNotRegularFile, path_, IoOperation::kCreate);
    }
    if (opened.fd < 0) {
        throw ErrnoError(opened.error, path_, IoOperation::kCreate);
    }
    const int fd = opened.fd;
    handle_ = fd;
    // Set last: a constructor that throws runs no destructor, so nothing may be held before this
    // point.
    open_ = true;
}

// A close that fails here goes unnoticed; whoever must know calls Close() first, after which this
// does nothing.
OutputFile::~OutputFile() {
    if (open_) {
        ::close(static_cast<int>(handle_));
    }
}

void OutputFile::Write(std::span<const std::uint8_t> bytes) {
    if (!open_) {
        throw IoError(io_code::kFileNotOpen, path_, IoOperation::kWrite);
    }
    // The system may take only part of the bytes: if 4096 of 10000 go out, the next turn offers
    // the remaining 5904. An error midway leaves the earlier part in the file.
    while (!bytes.empty()) {
        const ssize_t written = ::write(static_cast<int>(handle_), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw ErrnoError(errno, path_, IoOperation::kWrite);
        }
        if (written == 0) {
            // Nothing taken and no error: the disk is full.
            throw ErrnoError(ENOSPC, path_, IoOperation::kWrite);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

void OutputFile::Close() {
    if (!open_) {
        return;
    }
    // Cleared first, so that neither a second Close() nor the destructor closes the descriptor
    // again after a failure.
    open_ = false;
    if (::close(static_cast<int>(handle_)) != 0) {
        throw ErrnoError(errno, path_, IoOperation::kClose);
    }
}

void MoveFileOverPath(const std::string& from, const std::string& to) {
    // A rename works only within one file system, so `from` must be on the same one as `to`. The
    // error names `to` even when `from` is what is missing.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        throw ErrnoError(errno, to, IoOperation::kCreate);
    }
}

std::string ReplacementTarget(const std::string& path) {
    struct stat info {};
    // Looks at the link itself, where stat would already describe the file behind it.
    if (::lstat(path.c_str(), &info) != 0) {
        return path;  // nothing there yet: the new file takes the path
    }
    std::string target = path;
    if (S_ISLNK(info.st_mode)) {
        // A link that leads nowhere is written through as it was.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            return path;
        }
        target = resolved;
        std::free(resolved);
        // `info` still describes the link; without a second look the checks below would refuse
        // every link as no regular file.
        if (::stat(target.c_str(), &info) != 0) {
            return target;
        }
    }
    if (S_ISDIR(info.st_mode)) {
        throw ErrnoError(EISDIR, path, IoOperation::kCreate);
    }
    if (!S_ISREG(info.st_mode)) {
        throw IoError(io_code::kNotRegularFile, path, IoOperation::kCreate);
    }
    return target;
}

// Removes a link itself and not the file it leads to; the result of the call is ignored.
void RemoveFileQuietly(const std::string& path) noexcept {
    ::unlink(path.c_str());
}

}  // namespace stalvo::platform
