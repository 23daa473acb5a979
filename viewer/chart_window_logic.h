// The chart window (F3): the whole field of one race of the shown block, one line a runner in
// finishing order, with the race's date, track, race number, going, distance, course and
// class as the block writes them.
//
//   F3 (anywhere)          -> Open(shown, map): the race of the block's newest start
//   Page Up / Page Down    -> a newer / an older start of the block
//   Up / Down              -> the runner above / below
//   Enter                  -> kShowHorse with the runner's name (nothing for one not on file)
//   Escape                 -> kClose
//   Ctrl+C, Ctrl+S, Ctrl+P -> kCopy, kSave, kPrint: the caller copies, saves or prints text()
//
// Until the runner map exists the window shows how far its making is (MapProgress).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/race_map.h"
#include "data/report_run.h"
#include "viewer/run/run_report.h"

namespace stalvo::viewer {

// The keys of the chart and records windows.
enum class WindowKey {
    kPageUp,
    kPageDown,
    kUp,
    kDown,
    kEnter,
    kEscape,
    kCopy,
    kSave,
    kPrint,
    kChart,    // F3
    kRecords,  // F4
};

// What the caller does after a key.
struct WindowAction {
    enum class Kind { kNone, kClose, kShowHorse, kCopy, kSave, kPrint, kOpenChart, kOpenRecords };
    Kind kind = Kind::kNone;
    std::string horseName;  // kShowHorse
};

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

// The progress of a map whose making ended in an error.
inline constexpr double kMapFailed = -1;

// The line that says how far the runner map is, or (kMapFailed) that it could not be made.
std::string MapProgressLine(double fraction);

class ChartWindowView {
  public:
    virtual ~ChartWindowView() = default;
    // Shows the lines (code page 437), line `selected` marked (-1: none), and the window.
    virtual void ShowChartLines(const std::vector<std::string>& lines, int selected) = 0;
};

class ChartWindowLogic {
  public:
    ChartWindowLogic(ChartWindowView& view, DataSet& data) : view_(view), data_(data) {}

    // Opens on the newest start of `shown`, its own runner chosen. `map` is null while it is
    // being made; `progress` then says how far it is.
    void Open(const ShownRaces& shown, const RaceMap* map, double progress);
    // The map was made, or is further on.
    void MapProgress(const RaceMap* map, double progress);
    WindowAction Key(WindowKey key);

    // The window's text: its lines, each ended by CR LF.
    std::string text() const;
    int start() const { return start_; }
    int selected() const { return selected_; }
    const ChartText& chart() const { return chart_; }
    const ShownRaces& shown() const { return shown_; }

  private:
    void Render(bool chooseOwnRunner);
    void Show();

    ChartWindowView& view_;
    DataSet& data_;
    ShownRaces shown_;
    const RaceMap* map_ = nullptr;
    double progress_ = 0;
    int start_ = 0;      // 0: the newest start of the block
    int selected_ = -1;  // the chosen runner, -1 for none
    ChartText chart_;
};

}  // namespace stalvo::viewer
