// The runner map (data/race_map.h) kept beside the report file, so that a later start of the
// viewer reuses it while the data set is unchanged.
//
// "Runners.map" in the exec folder, little-endian throughout:
//
//   0     16 bytes  "STALVO RUNNERS 3"
//   16    8 × 56    the stamps of the eight data files, in kDataFileNames order: volume, id,
//                   size (unsigned 64-bit), modification seconds and nanoseconds, change
//                   seconds and nanoseconds (signed)
//   464   2         the day the counts' 365 days end before; 2 zero bytes
//   468   4, 4      R, the number of races; S, the number of entry slots
//   476   R × 16    key, race record, first slot (32-bit each), entry count (8-bit), 3 zero
//                   bytes; keys strictly ascending, entry counts at most 31, slots inside S
//         S × 4     the HORSE.IDX position of each slot's horse (0: none), at most 524,287
//         4, J × 36 J, the number of jockeys whose counts are not all zero, and for each: its
//                   code (16-bit, strictly ascending, below 16,384), 2 zero bytes, then its
//                   starts, wins, seconds, thirds over the 365 days and the same over the whole
//                   set (32-bit each; wins + seconds + thirds at most the starts, the 365 days'
//                   at most the whole set's)
//         4, T × 36 the same for trainers, codes below 32,768
//   end − 8  8      a check sum of every byte before it
//
// A file that breaks any of these rules, is cut or longer, or carries other stamps than the
// data set's files have now, is not used: the map is built again and the file replaced. Version
// 3 reads each chain as the race history does (entry k is the k-th record after the race record,
// whatever its own key says); a map of version 2 stopped at such a record and is built again.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/platform/file.h"
#include "data/race_map.h"

namespace stalvo {

inline constexpr std::string_view kRunnerMapFileName = "Runners.map";
inline constexpr std::string_view kRunnerMapMagic = "STALVO RUNNERS 3";

// The eight files of a data set, in the order their stamps are kept.
inline constexpr std::array<std::string_view, 8> kDataFileNames = {
    "CHART.IDX",  "CHART.MAP",  "HORSE.IDX",   "HORSE.MAP",
    "jockey.IDX", "jockey.MAP", "trainer.IDX", "trainer.MAP"};

using DataSetStamps = std::array<platform::FileStamp, kDataFileNames.size()>;

// False when a stamp could not be had (all zero): such a set is never matched by a file.
bool StampsKnown(const DataSetStamps& stamps);

struct SavedRunnerMap {
    DataSetStamps stamps;
    RaceMap map;
};

std::string FormatRunnerMapFile(const RaceMap& map, const DataSetStamps& stamps);

// The map a file's bytes hold; nullopt for any bytes that break the rules above.
std::optional<SavedRunnerMap> ParseRunnerMapFile(std::string_view bytes);

// The check sum the file ends with, over `bytes`.
std::uint64_t RunnerMapCheckSum(std::string_view bytes);

// The largest file the rules allow: a longer one is not even read.
std::uint64_t LargestRunnerMapFile();

}  // namespace stalvo
