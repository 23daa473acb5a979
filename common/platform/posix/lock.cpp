// The single-instance lock: flock on a file named after the mutex, in a folder only this user
// can write to, and on a file in the profile's folder when one is given. The kernel drops the
// locks when their holder dies, so a crash never leaves a stale lock behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "common/platform/platform.h"

namespace stalvo::platform {

namespace {

class FileLock final : public InstanceLock {
  public:
    FileLock(int fd, int profileFd) : fd_(fd), profileFd_(profileFd) {}
    ~FileLock() override {
        for (const int fd : {profileFd_, fd_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_;
    int profileFd_;
};

bool IsPrivateFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The folder `folder`, made with 0700 when missing; true when it is then a private folder of
// this user's (lstat: a link planted there by someone else is not one).
bool MakePrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && IsPrivateFolder(info);
}

// How many folders after "stalvo-<uid>" are tried when others stand in their place.
constexpr int kSpareFolders = 100;

// XDG_RUNTIME_DIR when it is set and private; else a 0700 folder of our own under the temp
// folder: "stalvo-<uid>", or when that one is not ours or not private, the first of
// "stalvo-<uid>-1", "-2", … that is. Every instance of this user walks the same names, so all
// meet in the same folder; no other user can take a name away once it is ours (the temp
// folder is sticky). Empty, with `why` set, when none can be had.
std::string LockFolder(std::string& why) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (IsAbsolute(runtime) && ::stat(runtime, &info) == 0 && IsPrivateFolder(info)) {
        return runtime;
    }
    const char* temp = std::getenv("TMPDIR");
    const std::string base =
        std::string(IsAbsolute(temp) ? temp : "/tmp") + "/stalvo-" + std::to_string(::geteuid());
    for (int spare = 0; spare <= kSpareFolders; ++spare) {
        const std::string folder = spare == 0 ? base : base + "-" + std::to_string(spare);
        if (MakePrivateFolder(folder)) {
            return folder;
        }
    }
    why = "no private folder could be made for it: " + base + " and the " +
          std::to_string(kSpareFolders) + " after it are missing and cannot be made, or are " +
          "not folders of this user's alone";
    return {};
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
// `openErrno`, when given, is set to the open's errno when it fails.
int OpenLockFile(const std::string& path, std::string& why, int* openErrno = nullptr) {
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        if (openErrno != nullptr) {
            *openErrno = errno;
        }
        // O_NOFOLLOW fails a link with ELOOP.
        why = "the lock file " + path +
              (errno == ELOOP ? std::string(" is not a plain file of this user's")
                              : " cannot be opened: " + std::string(std::strerror(errno)));
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        ((info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)) {
        why = "the lock file " + path + " is not a plain file of this user's";
        ::close(fd);
        return -1;
    }
    return fd;
}

// The lock file in the profile's folder: -1 with `why` empty when the folder is missing or
// cannot be written (no lock there), -1 with `why` set when something not ours stands there.
int OpenProfileLockFile(const std::string& folder, const std::string& name, std::string& why) {
    if (folder.empty()) {
        return -1;
    }
    const std::string path = folder + (folder.back() == '/' ? "" : "/") + "." + LockFileName(name);
    int error = 0;
    const int fd = OpenLockFile(path, why, &error);
    if (fd < 0 && (error == ENOENT || error == ENOTDIR || error == EACCES || error == EROFS ||
                   error == EPERM)) {
        why.clear();
    }
    return fd;
}

// Takes `fd`'s lock without waiting: 1 taken, 0 held by another, -1 failed (errno).
int TryLock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return 1;
        }
        if (errno == EINTR) {
            continue;
        }
        return errno == EWOULDBLOCK ? 0 : -1;
    }
}

}  // namespace

std::unique_ptr<InstanceLock> AcquireInstanceLock(const std::string& name, int timeoutMs,
                                                  std::string* unavailable,
                                                  const std::string& profileFolder) {
    std::string why;
    const auto none = [&]() -> std::unique_ptr<InstanceLock> {
        if (unavailable != nullptr) {
            *unavailable = why;
        }
        return nullptr;
    };
    const std::string folder = LockFolder(why);
    if (folder.empty()) {
        return none();
    }
    const std::string path = folder + "/" + LockFileName(name);
    const int fd = OpenLockFile(path, why);
    if (fd < 0) {
        return none();
    }
    const int profileFd = OpenProfileLockFile(profileFolder, name, why);
    auto lock = std::make_unique<FileLock>(fd, profileFd);
    if (profileFd < 0 && !why.empty()) {
        return none();
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    // Always the runtime folder's first, then the profile's: a waiter holds at most the first.
    bool held = false;
    for (;;) {
        if (!held) {
            const int taken = TryLock(fd);
            if (taken < 0) {
                why = "the lock file " + path + " cannot be locked: " + std::strerror(errno);
                return none();
            }
            held = taken == 1;
        }
        if (held) {
            const int taken = profileFd < 0 ? 1 : TryLock(profileFd);
            if (taken == 1) {
                return lock;
            }
            if (taken < 0) {
                // A profile folder whose files cannot be locked (some network file systems)
                // leaves the runtime folder's lock alone.
                return lock;
            }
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
