// The single-instance lock: flock on a file named after the mutex, in a folder only this user
// can write to. The kernel drops the lock when its holder dies, so a crash never leaves a stale
// lock behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/platform/platform.h"

namespace stalvo::platform {

namespace {

class FileLock final : public InstanceLock {
  public:
    explicit FileLock(int fd) : fd_(fd) {}
    ~FileLock() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_;
};

// Nothing could be set up: the start goes on unguarded, as it does when the mutex call fails.
std::unique_ptr<InstanceLock> HoldsNothing() {
    return std::make_unique<FileLock>(-1);
}

bool IsPrivateFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// XDG_RUNTIME_DIR when it is set and private; else a 0700 folder of our own under the temp
// folder. Empty when neither can be had.
std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (IsAbsolute(runtime) && ::stat(runtime, &info) == 0 && IsPrivateFolder(info)) {
        return runtime;
    }
    const char* temp = std::getenv("TMPDIR");
    std::string folder = IsAbsolute(temp) ? temp : "/tmp";
    folder += "/stalvo-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    // lstat: a link planted there by someone else is not a folder of ours.
    if (::lstat(folder.c_str(), &info) != 0 || !IsPrivateFolder(info)) {
        return {};
    }
    return folder;
}

std::string LockFileName(const std::string& name) {
    std::string file = name.empty() ? std::string("_") : name;
    for (char& c : file) {
        if (c == '/') {
            c = '_';
        }
    }
    return file + ".lock";
}

// Opens the lock file without following a link, and only when it is a plain file of ours.
int OpenLockFile(const std::string& path) {
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::unique_ptr<InstanceLock> AcquireInstanceLock(const std::string& name, int timeoutMs) {
    const std::string folder = LockFolder();
    if (folder.empty()) {
        return HoldsNothing();
    }
    const int fd = OpenLockFile(folder + "/" + LockFileName(name));
    if (fd < 0) {
        return HoldsNothing();
    }
    auto lock = std::make_unique<FileLock>(fd);

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return lock;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return HoldsNothing();
        }
        const auto now = Clock::now();
        if (now >= deadline) {
            return nullptr;
        }
        std::this_thread::sleep_for(
            std::min<Clock::duration>(std::chrono::milliseconds(20), deadline - now));
    }
}

}  // namespace stalvo::platform
