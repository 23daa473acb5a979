// The two files of one pair (an index file and its map), opened from one folder and closed
// together. The three kinds of pair differ only in their file names, record sizes and the
// order of the steps that open them.
#pragma once

#include <string>
#include <utility>

#include "data/record_file.h"

namespace stalvo {

class FilePair {
  public:
    // `mapFirst`: the map is the pair's first file, closed first.
    FilePair(DataFiles* files, bool mapFirst) : mapFirst_(mapFirst), index_(files), map_(files) {}

    // Closes the pair, takes `folder` (at most kFolderCapacity characters, see
    // CheckFolderFits) and runs `steps`, which open and read the two files in the pair's own
    // order. When a step fails both files are closed and the failure is raised; the pair
    // stays closed.
    template <typename Steps>
    void Open(const std::string& folder, Steps&& steps) {
        Close();
        CheckFolderFits(folder);
        folder_ = folder;
        try {
            steps(index_, map_);
        } catch (...) {
            index_.Discard();
            map_.Discard();
            throw;
        }
        open_ = true;
    }
    // Closes both files, the second even when the first fails; the first failure is raised.
    void Close();

    bool is_open() const { return open_; }
    const std::string& folder() const { return folder_; }
    const RecordFile& index_file() const { return index_; }
    const RecordFile& map_file() const { return map_; }
    RecordFile& index_file() { return index_; }
    RecordFile& map_file() { return map_; }

  private:
    bool mapFirst_;
    std::string folder_;
    bool open_ = false;
    RecordFile index_;
    RecordFile map_;
};

}  // namespace stalvo
