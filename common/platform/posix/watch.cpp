#include "common/platform/watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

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

constexpr std::uint32_t kFolderSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF;
// What a folder above the watched one is watched for: its entry on the path renamed, removed,
// made or changed in its rights, and the folder itself moved, removed or changed.
constexpr std::uint32_t kAboveEvents = IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_DELETE |
                                       IN_ATTRIB | kFolderSelfEvents | IN_ONLYDIR | IN_DONT_FOLLOW;

// The folders above `path` (an absolute path without links, "." or ".."), each with the entry
// the path goes through, from the root down; nullopt for any other path.
std::optional<std::vector<std::pair<std::string, std::string>>> FoldersAbove(
    const std::string& path) {
    if (path.empty() || path.front() != '/') {
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> above;
    std::string folder = "/";
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t start = path.find_first_not_of('/', at);
        if (start == std::string::npos) {
            break;
        }
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string entry = path.substr(start, end - start);
        if (entry == "." || entry == "..") {
            return std::nullopt;
        }
        above.emplace_back(folder, entry);
        folder += (folder.size() > 1 ? "/" : "") + entry;
        at = end;
    }
    if (above.empty()) {
        return std::nullopt;
    }
    return above;
}

class InotifyWatch final : public FolderWatch {
  public:
    InotifyWatch(int fd, int folderWatch) : fd_(fd), folderWatch_(folderWatch) {}
    ~InotifyWatch() override {
        ::close(fd_);
        if (mounts_ >= 0) {
            ::close(mounts_);
        }
    }
    InotifyWatch(const InotifyWatch&) = delete;
    InotifyWatch& operator=(const InotifyWatch&) = delete;

    // Watches the folders above `path` too, and the system's table of mounts, so that the
    // watch itself sees the path come to name another folder. False when it cannot (the path
    // is relative or goes through a link, a folder above cannot be watched or lies on a file
    // system whose changes a watch may miss): the watch is then of no more use than that of
    // the folder, and is dropped.
    bool WatchAbove(const std::string& path) {
        const auto folders = FoldersAbove(path);
        if (!folders) {
            return false;
        }
        // The folder itself a link: its watch followed it, and the path is the link's.
        std::string folder = folders->back().first;
        folder += (folder.size() > 1 ? "/" : "") + folders->back().second;
        if (::inotify_add_watch(fd_, folder.c_str(),
                                kEntryEvents | kFolderSelfEvents | IN_ONLYDIR | IN_DONT_FOLLOW) !=
            folderWatch_) {
            return false;
        }
        for (const auto& [above, entry] : *folders) {
            if (ChangesMayBeMissed(above)) {
                return false;
            }
            const int watch = ::inotify_add_watch(fd_, above.c_str(), kAboveEvents);
            if (watch < 0 || watch == folderWatch_) {
                return false;
            }
            for (const WatchedAbove& known : above_) {
                if (known.watch == watch) {
                    return false;  // one folder twice on the path: a mount of it in itself
                }
            }
            above_.push_back(WatchedAbove{watch, entry});
        }
        // The table of mounts tells of any change to it as a priority event.
        mounts_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        return mounts_ >= 0;
    }

    void Poll(FolderChanges& changes) override {
        if (lost_) {
            return;
        }
        if (mounts_ >= 0 && !Ready(changes)) {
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
    bool SeesFolderMoves() const override { return mounts_ >= 0; }

  private:
    // One look at both descriptors: whether events wait to be read. A change of the mounts
    // may have put another folder at the path: the watch is lost.
    bool Ready(FolderChanges& changes) {
        std::array<pollfd, 2> fds{pollfd{fd_, POLLIN, 0}, pollfd{mounts_, POLLPRI, 0}};
        int ready = 0;
        do {
            ready = ::poll(fds.data(), fds.size(), 0);
        } while (ready < 0 && errno == EINTR);
        if (ready < 0 || (fds[1].revents & (POLLPRI | POLLERR | POLLNVAL)) != 0 ||
            (fds[0].revents & (POLLERR | POLLNVAL)) != 0) {
            changes.all = true;
            lost_ = true;
            return false;
        }
        return (fds[0].revents & POLLIN) != 0;
    }

    void Take(std::size_t length, FolderChanges& changes) {
        const auto* const bytes = reinterpret_cast<const unsigned char*>(buffer_.data());
        if (above_.empty() ? TakeInotifyEvents(bytes, length, changes)
                           : TakeInotifyEvents(bytes, length, folderWatch_, above_, changes)) {
            lost_ = true;
        }
    }

    int fd_;
    int folderWatch_;
    int mounts_ = -1;
    std::vector<WatchedAbove> above_;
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
    // First with the folders above, then, when they cannot be watched, the folder alone (on a
    // descriptor of its own, where no event of a watch given up can arrive).
    for (const bool above : {true, false}) {
        const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd < 0) {
            return nullptr;
        }
        const int watch =
            ::inotify_add_watch(fd, path.c_str(), kEntryEvents | kFolderSelfEvents | IN_ONLYDIR);
        if (watch < 0) {
            ::close(fd);
            return nullptr;
        }
        auto made = std::make_unique<InotifyWatch>(fd, watch);
        if (!above || made->WatchAbove(path)) {
            return made;
        }
    }
    return nullptr;
}

}  // namespace stalvo::platform
