// A second, slow reading of which horse ran in each CHART.IDX entry and of every jockey's and
// trainer's counts, made without the runner map's builder: each horse's chain is followed
// start by start through the chart search the report uses (Charts::FindRace) and reads of
// single records, with plain ordered containers for the bookkeeping. The fuzzer and the tests
// hold the built map against it.
//
// The rules of the walk, as the map's documentation states them:
//   - the horses are HORSE.IDX records 1 … N1 + N2 (both runs, no further than the search's
//     reach and the records the file holds), taken in that order;
//   - a horse whose latest start has day 0 has no start on file;
//   - a walk ends at a key with day 65535 (the none key among them), a race the chart search
//     does not find (or whose race record CHART.IDX lacks), an entry number below 1 or past the
//     race's entry count (its race record's count, at most 31, and only entries CHART.IDX
//     holds), an entry record already named, or a race this horse's walk has named already;
//   - otherwise the entry record (the race record's number plus the entry number, whatever its
//     own key says, as the race history reads it) is the horse's and the walk goes on to its
//     previous-start key.
// Every entry record that belongs to its race is counted once for its jockey (low 14 bits of
// its word) and once for its trainer (low 15 bits), its entry number the finishing place.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "common/day_number.h"
#include "common/platform/file.h"
#include "data/race_map.h"

namespace stalvo::fuzz {

struct SlowRunners {
    // CHART.IDX record number of each named entry → HORSE.IDX position of its horse.
    std::map<std::int64_t, std::uint32_t> horseOfEntry;
    // Only the codes counted at least once.
    std::map<unsigned, PersonCounts> jockeys;
    std::map<unsigned, PersonCounts> trainers;
};

// The reading of the data set in `folder` (ending in its separator) with the counts' 365 days
// ending the day before `today`. A file that cannot be opened or read leaves what it would have
// given out, as the chart search treats a failed probe as no match.
SlowRunners ReadRunnersSlowly(platform::FileOpener& opener, const std::string& folder,
                              DayNumber today);

// Only the counts of that reading (horseOfEntry left empty), as for a map counted again.
SlowRunners CountPeopleSlowly(platform::FileOpener& opener, const std::string& folder,
                              DayNumber today);

// Empty when every person's counts in the map are the reading's; otherwise the first difference.
std::string ComparePeople(const SlowRunners& expected, const RaceMap& map);

// Empty when the map names exactly the entries of the reading, each with the same horse, and
// every person's counts agree; otherwise the first difference.
std::string CompareRunners(const SlowRunners& expected, const RaceMap& map);

}  // namespace stalvo::fuzz
