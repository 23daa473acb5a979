// The records window (F4): the shown horse's present trainer and every jockey and trainer of
// its shown starts, one line each: starts, wins, seconds, thirds and the win percentage over
// the 365 days before today and over the whole data set.
//
//   F4 (anywhere)          -> Open(shown, map)
//   Escape, Ctrl+C/S/P, F3, F4 as lines_window_logic.h says; no keys of its own
#pragma once

#include "data/data_set.h"
#include "data/race_map.h"
#include "viewer/lines/records_text.h"
#include "viewer/lines_window_logic.h"
#include "viewer/run/run_report.h"

namespace stalvo::viewer {

class RecordsWindowLogic final : public LinesWindowLogic {
  public:
    using LinesWindowLogic::LinesWindowLogic;

  private:
    void Render(bool arrived) override;
    // The records have no keys of their own.
    WindowAction OwnKey(Command) override { return {}; }
};

}  // namespace stalvo::viewer
