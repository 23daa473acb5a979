// What the main window does beyond its own event handlers: suggestions under the name box from
// a few letters, the recent lookups, the legend (F1), the figure graph (F2), and copy, save and
// print of the shown report (Ctrl+C, Ctrl+S, Ctrl+P, anywhere in the window). Written once,
// against FeatureView; each shell turns its keys and clicks into the calls below and draws.
//
//   key down in the name box, or a window key   -> KeyDown(key); true: the key is taken, the
//                                                  shell drops it
//   the box's text changed (typed or pasted)     -> NameTextChanged(text)
//   a click on suggestion i                      -> SuggestionClicked(i)
//   the name box loses the focus                 -> NameBoxLeft()
//   the main window showed a report              -> ReportShown(bytes, races); the ruler: bytes
//                                                  empty and no races
//
// None of these throws: an error while saving or printing goes to the error box, and a failed
// read for the suggestions shows none (the lookup itself reports the error on Enter).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error_message.h"
#include "data/horses.h"
#include "data/name_completion.h"
#include "viewer/figure_graph.h"
#include "viewer/recent_lookups.h"
#include "viewer/report_export.h"
#include "viewer/run/run_report.h"

namespace stalvo::viewer {

enum class ViewerKey { kEnter, kEscape, kUp, kDown, kLegend, kGraph, kCopy, kSave, kPrint };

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
    // The legend window (UTF-8 text for a fixed-pitch font); shown again if it is open.
    virtual void ShowLegend(const std::string& text) = 0;
    // The graph window, drawn from the graph (LayOutGraph gives the geometry).
    virtual void ShowGraph(const FigureGraph& graph) = 0;
    virtual void CopyToClipboard(const std::string& utf8) = 0;
    // Asks where and how to save; nullopt when the user cancels.
    virtual std::optional<SaveChoice> AskSaveReport() = 0;
    // Prints the report (code page 437 bytes) through the print dialog: to a printer or to a
    // PDF file. Raises IoError when the output cannot be written.
    virtual void PrintReport(std::string_view report) = 0;
    virtual void ShowError(const ErrorMessage& message) = 0;
};

class MainFormFeatures {
  public:
    // `horses` is the open horse pair the suggestions come from; `recentPath` the history file.
    MainFormFeatures(FeatureView& view, Horses& horses, std::string recentPath);

    // Reads the history (a missing or damaged file: an empty one).
    void Start();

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

  private:
    bool SuggestionKey(ViewerKey key);
    bool HistoryKey(ViewerKey key);
    void ShowName(std::string_view name);
    void CloseSuggestions();
    void Save();
    void Print();
    // Runs `step`; an error goes to the error box.
    void Guarded(void (MainFormFeatures::*step)());

    FeatureView& view_;
    Horses& horses_;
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
