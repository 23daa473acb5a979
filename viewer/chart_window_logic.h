// The chart window (F3): the whole field of one race of the shown block, one line a runner in
// finishing order, with the race's date, track, race number, going, distance, course and
// class as the block writes them.
//
//   F3 (anywhere)          -> Open(shown, map): the race of the block's newest start
//   Page Up / Page Down    -> a newer / an older start of the block (kNewer, kOlder)
//   Up / Down              -> the runner above / below
//   a press on a runner    -> that runner
//   Enter                  -> kShowHorse with the runner's name (nothing for one not on file)
//   F5                     -> the field window on the race of ShownStart(), as its field stood
//                             on the morning of that race (MainFormFeatures)
//   Escape, Ctrl+C/S/P, F3, F4 as lines_window_logic.h says
//
// Until the runner map exists the window shows how far its making is (MapProgress).
#pragma once

#include <optional>

#include "data/data_set.h"
#include "data/race_map.h"
#include "viewer/lines/chart_text.h"
#include "viewer/lines_window_logic.h"
#include "viewer/run/run_report.h"

namespace stalvo::viewer {

class ChartWindowLogic final : public LinesWindowLogic {
  public:
    using LinesWindowLogic::LinesWindowLogic;

    int start() const { return start_; }
    int selected() const { return selected_; }
    const ChartText& chart() const { return chart_; }

    // The start of the shown block whose race the chart is of (a slot of its race table), also
    // while the runner map is made; none with no start to chart.
    std::optional<RaceEntry> ShownStart() const;

  private:
    void Opened() override { start_ = 0; }
    void Render(bool chooseOwnRunner) override;
    WindowAction OwnKey(Command command) override;
    // A press on a runner's line chooses that runner, as Up and Down do.
    void OwnLinePress(int line) override;

    int start_ = 0;      // 0: the newest start of the block
    int selected_ = -1;  // the chosen runner, -1 for none
    ChartText chart_;
};

}  // namespace stalvo::viewer
