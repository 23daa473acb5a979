/*
 * Reads the start of a small file and replaces a small file as a whole, reporting failure by
 * return value instead of an I/O exception. Both hold their descriptor in a Descriptor, so early
 * returns need no close of their own. Replacing writes a sibling file first and renames it over
 * the old one.
 */
#include "common/platform/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/platform/posix/regular_file.h"

namespace stalvo::platform {

namespace {

// A descriptor closed on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Gives up ownership before closing, so the destructor does nothing afterwards. Needs a
    // descriptor that is still open.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write that takes nothing counts as failure too; retrying it could loop for good.
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadFileStart(const std::string& path, std::size_t limit) {
    // Only a plain file is read: a pipe or a device in its place must not hang the window.
    Descriptor file(OpenRegularFile(path.c_str(), O_RDONLY).fd);
    if (file.get() < 0) {
        return std::nullopt;
    }
    // The whole limit is allocated up front, then cut to what was read: with a limit of 4096 and a
    // 10-byte file, 10 bytes come back.
    std::string bytes(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(file.get(), bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

bool ReplaceFileWhole(const std::string& path, std::string_view bytes) {
    // In the same folder as the target, so the rename stays within one file system. A leftover of
    // that name is emptied and reused.
    const std::string fresh = path + ".new";
    Descriptor file(OpenRegularFile(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644).fd);
    if (file.get() < 0) {
        return false;
    }
    // The order matters: the data must be on disk before the rename, or a crash could leave the
    // final name with incomplete content. Until the rename succeeds, the old file stays untouched.
    const bool whole = WriteAll(file.get(), bytes) && ::fsync(file.get()) == 0 && file.Close();
    if (!whole || std::rename(fresh.c_str(), path.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return false;
    }
    return true;
}

}  // namespace stalvo::platform
