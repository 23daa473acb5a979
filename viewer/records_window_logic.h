// The records window (F4): the shown horse's present trainer and every jockey and trainer of
// its shown starts, one line each: starts, wins, seconds, thirds and the win percentage over
// the 365 days before today and over the whole data set.
//
//   F4 (anywhere)          -> Open(shown, map)
//   Escape, Ctrl+C/S/P, F3, F4 as lines_window_logic.h says; no keys of its own
#pragma once

#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/race_map.h"
#include "viewer/lines_window_logic.h"
#include "viewer/run/run_report.h"

namespace stalvo::viewer {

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

class RecordsWindowLogic final : public LinesWindowLogic {
  public:
    using LinesWindowLogic::LinesWindowLogic;

  private:
    void Render(bool arrived) override;
    // The records have no keys of their own.
    WindowAction OwnKey(Command) override { return {}; }
};

}  // namespace stalvo::viewer
