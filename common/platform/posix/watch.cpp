#include "common/platform/watch.h"

#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "common/platform/watch_events.h"

namespace stalvo::platform {

namespace {

// File systems whose changes made elsewhere (another machine, a user-space server) inotify
// does not see.
bool ChangesMayBeMissed(const std::string& folder) {
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0) {
        return true;
    }
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0x6969UL:      // NFS
        case 0x517BUL:      // SMB
        case 0xFF534D42UL:  // CIFS
        case 0xFE534D42UL:  // SMB2
        case 0x65735546UL:  // FUSE
        case 0x01021997UL:  // 9P
        case 0x5346414FUL:  // AFS
        case 0x00C36400UL:  // Ceph
        case 0x73757245UL:  // Coda
        case 0x01161970UL:  // GFS2
        case 0x7461636FUL:  // OCFS2
            return true;
        default:
            return false;
    }
}

constexpr std::uint32_t kEntryEvents =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_DELETE;
// The reader of the events spells the system's values out; they must be these.
static_assert(inotify_bits::kEntry == kEntryEvents);
static_assert(inotify_bits::kFolderGone ==
              (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED));
static_assert(inotify_bits::kQueueOverflow == IN_Q_OVERFLOW);
static_assert(kInotifyHeadSize == sizeof(inotify_event));

class InotifyWatch final : public FolderWatch {
  public:
    explicit InotifyWatch(int fd) : fd_(fd) {}
    ~InotifyWatch() override { ::close(fd_); }
    InotifyWatch(const InotifyWatch&) = delete;
    InotifyWatch& operator=(const InotifyWatch&) = delete;

    void Poll(FolderChanges& changes) override {
        if (lost_) {
            return;
        }
        for (;;) {
            const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                if (errno != EAGAIN) {
                    // A watch that cannot be read can no longer be trusted.
                    changes.all = true;
                    lost_ = true;
                }
                return;
            }
            if (got == 0) {
                return;
            }
            Take(static_cast<std::size_t>(got), changes);
            if (lost_) {
                return;
            }
        }
    }

    bool lost() const override { return lost_; }

  private:
    void Take(std::size_t length, FolderChanges& changes) {
        if (TakeInotifyEvents(reinterpret_cast<const unsigned char*>(buffer_.data()), length,
                              changes)) {
            lost_ = true;
        }
    }

    int fd_;
    bool lost_ = false;
    // Room for many events with names of the longest length a name may have.
    alignas(inotify_event) std::array<char, 16 * (sizeof(inotify_event) + 256)> buffer_{};
};

}  // namespace

std::unique_ptr<FolderWatch> WatchDiskFolder(const std::string& folder) {
    const std::string path = folder.empty() ? "." : folder;
    if (ChangesMayBeMissed(path)) {
        return nullptr;
    }
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    if (::inotify_add_watch(fd, path.c_str(),
                            kEntryEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) < 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<InotifyWatch>(fd);
}

}  // namespace stalvo::platform
