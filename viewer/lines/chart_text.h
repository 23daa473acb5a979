// The text of one race's chart, as the chart window (F3) shows and copies it: the race's date,
// track, race number, going, distance, course and class as the block writes them, then the
// whole field, one line a runner in finishing order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_set.h"
#include "data/race_map.h"
#include "data/report_run.h"

namespace stalvo::viewer {

inline constexpr std::string_view kNotOnFile = "(not on file)";

struct ChartRunner {
    std::string horseName;  // without trailing blanks; empty for a runner not on file
};

// The lines of one race's chart (code page 437, at most 80 columns, no line ends); runner i is
// line firstRunnerLine + i.
struct ChartText {
    std::vector<std::string> lines;
    std::size_t firstRunnerLine = 0;
    std::vector<ChartRunner> runners;
};

// The chart of the race of race entry `start` (a slot of a shown block's race table), its
// runners named through `map`. A race the charts no longer hold gives a line that says so. A
// failed read throws IoError.
ChartText ChartOfStart(DataSet& data, const RaceMap& map, const RaceEntry& start);

}  // namespace stalvo::viewer
