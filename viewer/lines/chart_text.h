// The text of one race's chart, as the chart window (F3) shows and copies it: the race's date,
// track, race number, going, distance, course and class as the block writes them, then the
// whole field, one line a runner in finishing order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/chart_record.h"
#include "data/data_set.h"
#include "data/race_map.h"
#include "data/report_run.h"
#include "viewer/run/run_report.h"

namespace stalvo::viewer {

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

// What a chart is made from, read once from the files, for its text and for other forms of it.
struct ChartRunnerFacts {
    // The race record with the closing record's bytes 8–15, then the runner's entry record: a
    // race entry as the block's race table holds one.
    RaceEntry entry{};
    std::uint8_t margin = 0;  // the winner's over the second, as the block shows it
    std::string horseName;    // without trailing blanks; empty for a runner not on file
};
struct ChartFacts {
    bool found = false;  // false: the charts no longer hold the race
    ChartRecord race{};
    ChartRecord closing{};
    std::vector<ChartRunnerFacts> runners;  // entry 1 (the winner) first
};

// The facts of the race of race entry `start` (a slot of a shown block's race table), its
// runners named through `map`. A failed read throws IoError.
ChartFacts ChartFactsOfStart(DataSet& data, const RaceMap& map, const RaceEntry& start);

// The first line of a chart: whose block and which of its starts, "START 2 OF 6 OF MIDNIGHT
// LEDGER" (start 1 the newest, marked so, as is the oldest).
std::string ChartTitle(const ShownRaces& shown, std::size_t start);

// The chart's text under `title` and a blank line; a race the charts no longer hold gives a line
// that says so.
ChartText ChartTextOf(DataSet& data, const ChartFacts& facts, std::string_view title);

// The chart of start `start` (1 the newest, at most shown.count) of a shown block, titled.
ChartText ChartOfStart(DataSet& data, const RaceMap& map, const ShownRaces& shown,
                       std::size_t start);

// The jockey's (low 14 bits) and the trainer's (low 15 bits) code of a race entry's runner.
std::uint16_t RunnerJockeyCode(const RaceEntry& entry);
std::uint16_t RunnerTrainerCode(const RaceEntry& entry);

}  // namespace stalvo::viewer
