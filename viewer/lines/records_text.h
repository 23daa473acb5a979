// The text of the records window (F4): the shown horse's present trainer and every jockey and
// trainer of its shown starts, one line each: starts, wins, seconds, thirds and the win
// percentage over the 365 days before today and over the whole data set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_set.h"
#include "data/race_map.h"
#include "viewer/run/run_report.h"

namespace stalvo::viewer {

// The one line of the records of no horse.
inline constexpr std::string_view kNoHorseShown = "No horse shown: look up a horse first.";

// Who the window lists, in order: the present trainer, then the trainers of the shown starts,
// newest first, then their jockeys; each code once.
struct RecordsPerson {
    bool trainer = false;
    std::uint16_t code = 0;  // trainers the low 15 bits, jockeys the low 14
    bool present = false;    // the horse's present trainer
};
std::vector<RecordsPerson> RecordsPeople(const ShownRaces& shown);

// The window's lines (code page 437, at most 80 columns, no line ends).
std::vector<std::string> RecordsLines(DataSet& data, const RaceMap& map, const ShownRaces& shown);

// "12.5%", or "-" without starts.
std::string WinPercentText(const PlaceCounts& counts);

}  // namespace stalvo::viewer
