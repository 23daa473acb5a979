// The two files of one pair (an index file and its map), opened from one folder and closed
// together. The three kinds of pair differ only in their file names, record sizes and the
// order of the steps that open them.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "data/record_file.h"

namespace stalvo {

class FilePair {
  public:
    // The steps that open and read the two files in the pair's own order (index, map).
    using Steps = std::function<void(RecordFile& index, RecordFile& map)>;

    // `mapFirst`: the map is the pair's first file, closed first.
    FilePair(DataFiles* files, bool mapFirst, Steps steps)
        : mapFirst_(mapFirst), steps_(std::move(steps)), index_(files), map_(files) {}

    // Closes the pair, takes `folder` (at most kFolderCapacity characters, see
    // CheckFolderFits) and runs the steps. When a step fails both files are closed and the
    // failure is raised; the pair stays closed.
    void Open(const std::string& folder);
    // Closes both files, the second even when the first fails; the first failure is raised.
    // A pair left for later (Defer) is forgotten.
    void Close();

    // The pair is to be opened from `folder` at its first use (Ready), unless Open opens it
    // first: a pair the program could not open at its start opens once its files are there.
    void Defer(const std::string& folder);
    // Opens a pair left for later; a pair open, or closed on purpose, is left as it is. While
    // its files cannot be opened it fails as a read of a closed pair does ("I/O error 103"),
    // naming the file and why in the error's note ("not opened at start: File not found").
    void Ready();

    bool isOpen() const { return open_; }
    const std::string& folder() const { return folder_; }
    const RecordFile& indexFile() const { return index_; }
    const RecordFile& mapFile() const { return map_; }
    RecordFile& indexFile() { return index_; }
    RecordFile& mapFile() { return map_; }

  private:
    bool mapFirst_;
    Steps steps_;
    std::string folder_;
    bool open_ = false;
    bool deferred_ = false;
    RecordFile index_;
    RecordFile map_;
};

}  // namespace stalvo
