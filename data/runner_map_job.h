// Getting the runner map of a data set: from its file when that was made from the same files,
// otherwise built afresh and the file replaced. Meant for a worker thread: it opens the data
// files itself (through the platform layer, for reading only) and shares nothing with the
// viewer's open data set.
#pragma once

#include <string>

#include "common/day_number.h"
#include "common/platform/file.h"
#include "data/data_set.h"
#include "data/race_map.h"
#include "data/race_map_file.h"

namespace stalvo {

struct RunnerMapResult {
    RaceMap map;
    // The data files' stamps the map was made from; all zero when one could not be had.
    DataSetStamps stamps{};
    enum class Source { kFile, kFileRecounted, kBuilt } source = Source::kBuilt;
    bool saved = false;  // the file now holds this map
};

// The stamps of the eight files of `dataFolder` (ending in a separator) as they are now. A file
// that cannot be opened throws IoError.
DataSetStamps StampsOfDataSet(platform::FileOpener& opener, const std::string& dataFolder);

// The stamps of the eight files an open data set reads now (all zero for a pair not open).
DataSetStamps StampsOfOpenSet(const DataSet& data);

// The same after each open file is checked as the next lookup would check it (the watch asked,
// a file replaced on disk opened in its place), so that they are the stamps of the files the
// folder holds now: what a map made now from the folder must match. A file that cannot be
// opened again leaves the one held.
DataSetStamps FreshStampsOfOpenSet(DataSet& data);

// The map of the data set in `dataFolder` with the counts for `today`, by way of the file at
// `mapPath`: used when it is sound and carries the files' stamps, its counts made again when
// they were made for another day; otherwise built. A map made from files that changed while it
// was made is not saved. IoError from the data files reaches the caller; the map file itself
// never raises one (a file that cannot be read or written is as good as missing). An empty
// `mapPath` builds the map in memory, reading and writing no map file.
RunnerMapResult LoadOrBuildRunnerMap(platform::FileOpener& opener, const std::string& dataFolder,
                                     const std::string& mapPath, DayNumber today,
                                     const WorkProgress& progress);

// The saved map at `mapPath`, nullopt when it is missing, unreadable or breaks the rules.
std::optional<SavedRunnerMap> ReadRunnerMapFile(platform::FileOpener& opener,
                                                const std::string& mapPath);

}  // namespace stalvo
