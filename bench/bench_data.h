// The data set a benchmark program measures, and the names and keys it measures with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/chart_record.h"
#include "data/data_set.h"

namespace stalvo::bench {

// The data folder with a separator at its end.
std::string DataFolderPath(std::string folder);

// Names and keys picked from the data set itself, spread evenly over the files.
struct Samples {
    std::vector<std::string> firstRunHits;     // 24-character names found in the first run
    std::vector<std::string> secondRunHits;    // names only in the second run
    std::vector<std::string> misses;           // names in neither run
    std::vector<std::string> sevenRaceHorses;  // horses whose report gathers 7 races
    std::vector<ChartKey> raceKeys;            // the chain keys of those horses' races
};

// Picks up to `perKind` of each kind. The data set is left open with warm caches.
Samples PickSamples(DataSet& data, std::size_t perKind);

// Up to `count` different names found in the horse index, spread evenly over both runs.
std::vector<std::string> SpreadHorseNames(DataSet& data, std::size_t count);

// Reads of one file pair's two files.
std::uint64_t PairReads(const RecordFile& index, const RecordFile& map);

// Records read from a two-run file, split by the run they lie in: first (1 … n1) and second
// (above n1).
struct RunReads {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
};

// The most records any one call read from `file` in each run, `call(i)` being called for
// i = 0 … count − 1 with the file's read log on.
template <typename Call>
RunReads MaxRunReads(RecordFile& file, std::int64_t n1, std::size_t count, Call&& call) {
    RunReads most;
    std::vector<std::int64_t> log;
    file.SetReadLog(&log);
    for (std::size_t i = 0; i < count; ++i) {
        log.clear();
        call(i);
        RunReads reads;
        for (std::int64_t n : log) {
            (n <= n1 ? reads.first : reads.second) += 1;
        }
        most.first = std::max(most.first, reads.first);
        most.second = std::max(most.second, reads.second);
    }
    file.SetReadLog(nullptr);
    return most;
}

}  // namespace stalvo::bench
