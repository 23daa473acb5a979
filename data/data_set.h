// The four file pairs the viewer keeps open for its whole run, owned by the main window.
#pragma once

#include "data/charts.h"
#include "data/data_files.h"
#include "data/horses.h"
#include "data/people.h"

namespace stalvo {

struct DataSet {
    // The files come from `opener` (the disk unless told otherwise) and are read through one
    // block cache of `cacheBlocks` blocks for the whole set (none with 0).
    explicit DataSet(platform::FileOpener& opener = platform::DiskFiles(),
                     std::size_t cacheBlocks = BlockCache::kDefaultBlocks)
        : files(opener, cacheBlocks),
          charts(&files),
          horses(&files),
          trainers(&files),
          jockeys(&files) {}

    DataFiles files;
    Charts charts;
    Horses horses;
    Trainers trainers;
    Jockeys jockeys;

    // Reads of the eight files themselves since they were opened (see RecordFile).
    std::uint64_t systemReadCount() const;

    // Watches the folder, then opens charts (then FirstChartDate), horses, trainers, jockeys;
    // the first error ends the steps. A pair not opened then opens at the first lookup that
    // needs it once its files are there (FilePair::Defer).
    void OpenAll(const std::string& dataFolder);
    // Jockeys, trainers, horses, charts.
    void CloseAll();

    // Each run's look at every file, after FirstChartDate: a pair left for later is opened and
    // what an open takes from a file that changed is taken again, so that a run fails where
    // opening the set now would (a file removed or cut), whether or not it reads the file.
    // Nothing is asked of the system for a file the watch did not name.
    void CheckFiles();
};

}  // namespace stalvo
