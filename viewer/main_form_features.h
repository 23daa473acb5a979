// What the main window does beyond its own event handlers: suggestions under the name box from
// a few letters (then by a later word), the recent lookups, the legend (F1), the figure graph
// (F2), the chart window (F3) and the records window (F4), and copy, save and print of the shown
// report (Ctrl+C, Ctrl+S, Ctrl+P, anywhere in the window; in the chart and records windows their
// lines). Written once, against MainView and the views of the four tool windows; MainFormLogic
// owns it and hands it the commands of keys.h with the window they were pressed in, the edits of
// the name box and the clicks on suggestions; the shells hand it the worker's wake-ups.
//
// None of these throws: an error while saving or printing goes to the error box, and a failed
// read for the suggestions shows none (the lookup itself reports the error on Enter).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/horses.h"
#include "data/name_completion.h"
#include "viewer/background_work.h"
#include "viewer/chart_window_logic.h"
#include "viewer/field_window_logic.h"
#include "viewer/figure_graph.h"
#include "viewer/keys.h"
#include "viewer/print_layout.h"
#include "viewer/recent_lookups.h"
#include "viewer/records_window_logic.h"
#include "viewer/report_export.h"
#include "viewer/run/run_report.h"
#include "viewer/view.h"

namespace stalvo::viewer {

// The file types the save dialog offers, in its order.
struct SaveType {
    std::string_view label;
    std::string_view pattern;
    SaveForm form;
};

class MainFormFeatures final {
  public:
    // How the features run a name: the one in the box (as Enter there), or one given, as if it
    // were typed into the box and entered.
    struct Runs {
        std::function<void()> nameInBox;
        std::function<void(const std::string&)> typedName;
        // The day taken as today (the field is made for it); none: the local calendar's.
        std::function<CalendarDate()> today;
    };
    // `data` is the open data set (the suggestions, the chart and records windows read it);
    // `recentPath` the history file; `dataFolder` and `documentsFolder` head the printed pages
    // and hold the files the dialogs offer.
    MainFormFeatures(MainView& view, DataSet& data, std::string recentPath,
                     std::string dataFolder = {}, std::string documentsFolder = {}, Runs runs = {});

    // Reads the history (a missing or damaged file: an empty one).
    void Start();
    // The windows beside the main window, once they exist (any may be null).
    void SetToolWindows(LegendView* legend, GraphView* graph, ChartView* chart,
                        RecordsView* records);
    // The field window (F5), once it exists (null: none).
    void SetFieldWindow(FieldView* field);
    // The worker that makes the word index (started here) and the runner map; null: none.
    void SetBackground(BackgroundWork* work);
    void OnWorkerWoke();
    // The windows are laid out at another dpi now: the tool windows' sizes as made are taken
    // again at their next opening.
    void OnWindowsRescaled();

    // A command of the key table in `where`; kPass when it means nothing now.
    KeyAnswer Do(Command command, ViewerWindow where = ViewerWindow::kMain);
    void OnNameEdited(const std::string& text);
    void OnSuggestionClicked(int index);
    // A mouse press on line `line` of the chart's or the records' list (lines_window_logic.h).
    void LinePressed(ViewerWindow where, int line);
    void NameBoxLeft();
    // The field's name box: the text it keeps after a change, the user's edits (its
    // suggestions), a suggestion clicked, a click on a line of its table.
    std::string OnFieldNameChanged(const std::string& text) const { return field_.BoxChange(text); }
    void OnFieldNameEdited(const std::string& text);
    void OnFieldSuggestionClicked(int index);
    void OnFieldLineClicked(int line, int column);
    // The main window showed a report; the ruler: bytes empty and no races.
    void ReportShown(std::string_view report, const ShownRaces* races);

    const std::vector<std::string>& suggestions() const { return suggestions_; }
    int selected() const { return selected_; }
    const RecentLookups& recent() const { return recent_; }
    // Waits until the history file holds the names as they are now.
    void FlushRecent() { recent_.Flush(); }
    const ChartWindowLogic& chart() const { return chart_; }
    const RecordsWindowLogic& records() const { return records_; }
    FieldWindowLogic& field() { return field_; }

  private:
    // The runner map for the shown block's day and the open files, or null (then, with `ask`,
    // asked of the worker).
    const RaceMap* CurrentMap(bool ask);
    // The runner map for `day` and the open files, or null (then, with `ask`, asked of the
    // worker).
    const RaceMap* MapFor(DayNumber day, bool ask);
    // The day taken as today.
    CalendarDate Today() const;
    // Opens the field window beside the main window, its rows made for today.
    void OpenField();
    // Opens it on the chart's race as its field stood on the morning of that race (the field
    // of names when the chart shows no race).
    void ReplayField();
    // Opens the field window for today: on `replay`'s race as of its morning, or (null) the
    // field of names.
    void OpenFieldOn(const RaceEntry* replay);
    // What Enter on a horse of a window does: as if its name were typed into the box.
    void ShowHorse(const std::string& name);
    // A window's text to the clipboard.
    void CopyText(const std::string& text);
    // A command in the field window (`inBox`: its name box has the keyboard).
    void FieldCommand(Command command, bool inBox);
    // The names on file the typed text suggests (none when the files cannot be read).
    std::vector<std::string> Suggest(const std::string& text);
    // How far the map is, or kMapFailed.
    double MapProgressNow() const;
    // Opens the chart or records window on the shown block, beside the main window.
    void OpenLines(LinesWindowLogic& logic, LinesView* window, Size& wanted);
    // A command in the chart or records window.
    void LinesCommand(LinesWindowLogic& logic, LinesView* window, Command command,
                      const char* what);
    void SaveText(const std::string& text, const char* what);
    void PrintText(const std::string& text, const char* what);
    // Prints `text` as `request` says: the print dialog, or the PDF file.
    void Print(const std::string& text, const PrintRequest& request);
    void SaveField();
    void PrintField();
    bool SuggestionKey(Command command);
    bool HistoryKey(Command command);
    void ShowName(std::string_view name);
    void CloseSuggestions();
    FigureGraph ShownGraph() const;
    // Shows `window` beside the main window, or in front where it stands when it is open.
    void OpenBeside(ToolWindowView& window, Size& wanted);
    // Runs `step`; an error goes to the error box.
    void Guarded(const std::function<void()>& step);

    MainView& view_;
    DataSet& data_;
    Horses& horses_;
    std::string dataFolder_;
    std::string documentsFolder_;
    Runs runs_;
    LegendView* legend_ = nullptr;
    GraphView* graph_ = nullptr;
    ChartView* chartWindow_ = nullptr;
    RecordsView* recordsWindow_ = nullptr;
    FieldView* fieldWindow_ = nullptr;
    Size legendSize_;  // as the window was made: what it gets when the screen has room
    Size graphSize_;
    Size chartSize_;
    Size recordsSize_;
    Size fieldSize_;
    // The tool windows in the order they were opened (the newest in front); closed ones are
    // passed over.
    std::vector<const ToolWindowView*> opened_;
    BackgroundWork* background_ = nullptr;
    ChartWindowLogic chart_;
    RecordsWindowLogic records_;
    FieldWindowLogic field_;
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
