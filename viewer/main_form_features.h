// What the main window does beyond its own event handlers: suggestions under the name box from
// a few letters (then by a later word), the recent lookups, the legend (F1), the figure graph
// (F2), the chart window (F3) and the records window (F4), and copy, save and print of the shown
// report (Ctrl+C, Ctrl+S, Ctrl+P, anywhere in the window). Written once, against FeatureView;
// each shell turns its keys and clicks into the calls below and draws.
//
//   key down in the name box, or a window key   -> KeyDown(key); true: the key is taken, the
//                                                  shell drops it
//   the box's text changed (typed or pasted)     -> NameTextChanged(text)
//   a click on suggestion i                      -> SuggestionClicked(i)
//   the name box loses the focus                 -> NameBoxLeft()
//   the main window showed a report              -> ReportShown(bytes, races); the ruler: bytes
//                                                  empty and no races
//   a key in the chart / records window          -> ChartKey(key) / RecordsKey(key)
//   the worker's wake-up reached the window thread -> WorkerWoke()
//
// None of these throws: an error while saving or printing goes to the error box, and a failed
// read for the suggestions shows none (the lookup itself reports the error on Enter).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error_message.h"
#include "data/horses.h"
#include "data/name_completion.h"
#include "viewer/background_work.h"
#include "viewer/chart_window_logic.h"
#include "viewer/figure_graph.h"
#include "viewer/print_layout.h"
#include "viewer/recent_lookups.h"
#include "viewer/records_window_logic.h"
#include "viewer/report_export.h"
#include "viewer/run/run_report.h"

namespace stalvo::viewer {

enum class ViewerKey {
    kEnter,
    kEscape,
    kUp,
    kDown,
    kLegend,
    kGraph,
    kCopy,
    kSave,
    kPrint,
    kChart,    // F3
    kRecords,  // F4
};

struct SaveChoice {
    std::string path;
    SaveForm form = SaveForm::kUtf8Text;
};

class FeatureView {
  public:
    virtual ~FeatureView() = default;
    // The list under the name box; `selected` is -1 when no line is chosen.
    virtual void ShowSuggestions(const std::vector<std::string>& names, int selected) = 0;
    virtual void HideSuggestions() = 0;
    // Puts a name into the name box (the shell reports no NameTextChanged for it).
    virtual void SetNameText(const std::string& text) = 0;
    // Runs the name in the box, as Enter in the box does.
    virtual void RunNameInBox() = 0;
    // Runs `name` as if it were typed into the box and entered, from another window.
    virtual void RunName(const std::string& name) = 0;
    // The legend window (UTF-8 text for a fixed-pitch font); shown again if it is open.
    virtual void ShowLegend(const std::string& text) = 0;
    // The graph window, drawn from the graph (LayOutGraph gives the geometry).
    virtual void ShowGraph(const FigureGraph& graph) = 0;
    virtual void CopyToClipboard(const std::string& utf8) = 0;
    // Asks where and how to save, offering `suggested` (a full path); nullopt when the user
    // cancels.
    virtual std::optional<SaveChoice> AskSaveReport(const std::string& suggested) = 0;
    // Prints the text (code page 437 bytes) through the print dialog: to a printer or to a PDF
    // file (`pdfPath` offered), each page headed by PageHeaderOf(title, page, pages). Raises
    // IoError when the output cannot be written.
    virtual void PrintReport(std::string_view report, const PrintTitle& title,
                             const std::string& pdfPath) = 0;
    // The chart window: its lines (code page 437), line `selected` marked (-1: none); shown
    // when it was not open, and with `activate` (F3, F4) brought to the front with the keyboard.
    virtual void ShowChart(const std::vector<std::string>& lines, int selected, bool activate) = 0;
    // The records window: its lines (code page 437).
    virtual void ShowRecords(const std::vector<std::string>& lines, bool activate) = 0;
    virtual void CloseChart() = 0;
    virtual void CloseRecords() = 0;
    virtual void ShowError(const ErrorMessage& message) = 0;
};

class MainFormFeatures final : ChartWindowView, RecordsWindowView {
  public:
    // `data` is the open data set (the suggestions, the chart and records windows read it);
    // `recentPath` the history file; `dataFolder` and `documentsFolder` head the printed pages
    // and hold the files the dialogs offer.
    MainFormFeatures(FeatureView& view, DataSet& data, std::string recentPath,
                     std::string dataFolder = {}, std::string documentsFolder = {});

    // Reads the history (a missing or damaged file: an empty one).
    void Start();
    // The worker that makes the word index (started here) and the runner map; null: none.
    void SetBackground(BackgroundWork* work);
    void WorkerWoke();
    void ChartKey(WindowKey key);
    void RecordsKey(WindowKey key);
    // The window was closed another way (its close button).
    void ChartClosed() { chartOpen_ = false; }
    void RecordsClosed() { recordsOpen_ = false; }

    bool KeyDown(ViewerKey key);
    void NameTextChanged(const std::string& text);
    void SuggestionClicked(int index);
    void NameBoxLeft();
    void ReportShown(std::string_view report, const ShownRaces* races);

    const std::vector<std::string>& suggestions() const { return suggestions_; }
    int selected() const { return selected_; }
    const RecentLookups& recent() const { return recent_; }
    // Waits until the history file holds the names as they are now.
    void FlushRecent() { recent_.Flush(); }
    const ChartWindowLogic& chart() const { return chart_; }
    const RecordsWindowLogic& records() const { return records_; }

  private:
    // ChartWindowView, RecordsWindowView
    void ShowChartLines(const std::vector<std::string>& lines, int selected) override;
    void ShowRecordsLines(const std::vector<std::string>& lines) override;

    // The runner map for the shown block's day and the open files, or null (then, with `ask`,
    // asked of the worker).
    const RaceMap* CurrentMap(bool ask);
    // How far the map is, or kMapFailed.
    double MapProgressNow() const;
    void OpenChart();
    void OpenRecords();
    void Perform(const WindowAction& action, const std::string& text, const char* what);
    void SaveText(const std::string& text, const char* what);
    void PrintText(const std::string& text, const char* what);
    bool SuggestionKey(ViewerKey key);
    bool HistoryKey(ViewerKey key);
    void ShowName(std::string_view name);
    void CloseSuggestions();
    void Save();
    void Print();
    // Runs `step`; an error goes to the error box.
    void Guarded(const std::function<void()>& step);

    FeatureView& view_;
    DataSet& data_;
    Horses& horses_;
    std::string dataFolder_;
    std::string documentsFolder_;
    BackgroundWork* background_ = nullptr;
    ChartWindowLogic chart_;
    RecordsWindowLogic records_;
    bool chartOpen_ = false;
    bool recordsOpen_ = false;
    bool activate_ = false;   // the window being shown comes to the front
    bool mapFailed_ = false;  // the last making of the map ended in an error
    bool retryMap_ = false;   // one more request is allowed without a key
    RecentLookups recent_;
    RecentCursor cursor_;
    NameCompletions found_;
    std::vector<std::string> suggestions_;
    int selected_ = -1;
    std::string boxText_;
    std::string report_;
    ShownRaces races_;
};

}  // namespace stalvo::viewer
