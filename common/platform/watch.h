// Changes to the entries of one folder, as the system reports them: the data layer's way of
// knowing, at the cost of one cheap call a lookup, that a data file was written, replaced,
// removed or created since it last looked.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace stalvo::platform {

// What one poll found.
struct FolderChanges {
    // The names (within the folder) of entries written, created, removed or renamed in or out.
    std::vector<std::string> names;
    // The system lost count (its queue overflowed) or the folder itself was moved or removed:
    // any file in it may have changed.
    bool all = false;
    bool empty() const { return names.empty() && !all; }
};

class FolderWatch {
  public:
    virtual ~FolderWatch() = default;
    // Adds what happened since the last poll to `changes`; one non-blocking call of the system
    // when nothing did. After a poll that reported the folder itself gone the watch sees
    // nothing more (lost() is then true).
    virtual void Poll(FolderChanges& changes) = 0;
    virtual bool lost() const = 0;
    // True when the watch also sees the folder's path come to name another folder (a folder
    // above it moved or replaced, a file system mounted on the way) and then reports itself
    // lost; false when only a look at the path after each poll tells that.
    virtual bool SeesFolderMoves() const { return false; }
};

// A watch on the folder (a path ending in its separator, or not), or nullptr when none can be
// set or the folder lies on a file system whose changes a watch may miss (network and FUSE
// file systems): then each file must be checked by its path.
std::unique_ptr<FolderWatch> WatchDiskFolder(const std::string& folder);

}  // namespace stalvo::platform
