// Where one data set's files come from, the blocks read from them, and how the set learns that
// a file changed on disk.
//
// The set watches its data folder (see platform/watch.h). A report run trusts what it has of
// each file unless the watch named the file since the file was last checked; a named file is
// checked once by its path on its next use: another file there is opened in its place, and the
// blocks and every value taken from the file are dropped either way. Where no watch can be set
// (or none was asked for), each run checks each file it uses by its path instead, and again
// when it ends.
//
// What a watch cannot see is checked by path too: the folder's path naming another folder
// than the one watched (a link switched, a folder above moved aside and another put in its
// place), one stat at each poll, unless the watch sees that itself (on Linux it watches the
// folders above and the mounts, for a path without links); a data file that is a link into
// another folder, at its use in each run and at each poll.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/platform/file.h"
#include "common/platform/watch.h"
#include "data/block_cache.h"

namespace stalvo {

class RecordFile;

class DataFiles {
  public:
    // No cache at all when `cacheBlocks` is 0: every record read is then a read of the file.
    explicit DataFiles(platform::FileOpener& opener = platform::DiskFiles(),
                       std::size_t cacheBlocks = BlockCache::kDefaultBlocks);
    ~DataFiles();
    DataFiles(const DataFiles&) = delete;
    DataFiles& operator=(const DataFiles&) = delete;

    platform::FileOpener& opener() { return *opener_; }
    // nullptr when the files are read without a cache.
    BlockCache* cache() { return cache_ ? &*cache_ : nullptr; }
    const BlockCache* cache() const { return cache_ ? &*cache_ : nullptr; }

    // Watches `folder` from now on, in place of any folder watched before. Set before the files
    // are opened, so that no change between the open and the watch goes unseen.
    void WatchFolder(const std::string& folder);
    // True while the watch tells of changes; false when each file is checked by its path.
    bool watching() const { return watch_ != nullptr; }

    // A report run starts. A file is checked at most once in a run, at its first use.
    void StartRun() {
        if (joinNext_) {
            joinNext_ = false;
            return;
        }
        ++run_;
    }
    // The run that starts next starts now: what this run opened or checked a moment ago counts
    // as checked for it, and it makes no new check of those files. For opening a set and
    // reading it at once (the first date read as the charts open; stalvo-report's one run).
    void JoinNextRun() { joinNext_ = true; }
    std::uint64_t run() const { return run_; }

    // Asks the watch once what changed and marks those files for a check at their next use.
    // True when one of them was used in this run (or every file may have changed): what the
    // run read may mix two versions of the files. Without a watch, each file this run used is
    // checked by its path again (for a set opened from a folder; false without one).
    bool PollChanges();

    // RecordFile's own bookkeeping.
    void Enrol(RecordFile* file);
    void Leave(RecordFile* file) noexcept;

  private:
    // True when the folder's path names no longer the folder the watch was set on.
    bool FolderMoved();
    bool CheckUsedByPath(bool linkedOnly);

    platform::FileOpener* opener_;
    std::optional<BlockCache> cache_;
    std::uint64_t run_ = 1;
    bool joinNext_ = false;
    std::string folder_;
    std::string folderPath_;                          // folder_ without its closing separator
    std::optional<platform::FileStamp> folderStamp_;  // the folder watched, taken before the watch
    std::unique_ptr<platform::FolderWatch> watch_;
    bool rewatch_ = false;  // the watch was lost: set it again at the next poll
    platform::FolderChanges changes_;
    std::vector<RecordFile*> files_;
};

}  // namespace stalvo
