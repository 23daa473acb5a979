// The viewer's main window `MainForm` without a toolkit: every event handler of the window,
// in the order its steps run, written once against MainView (view.h lists which event calls
// which handler). It owns the window's features (main_form_features.h) and follows the key
// table (keys.h) for every key a shell hands it.
//
// An error inside a handler ends that handler's steps and goes to MainView::ShowError (the
// standard error box); the program runs on. No handler throws.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/data_set.h"
#include "viewer/horse_index_logic.h"
#include "viewer/keys.h"
#include "viewer/main_form_features.h"
#include "viewer/run/picker.h"
#include "viewer/run/run_report.h"
#include "viewer/secondary_windows_logic.h"
#include "viewer/text_grid.h"
#include "viewer/view.h"
#include "viewer/viewer_setup.h"

namespace stalvo::viewer {

// How the focus moved. Only a move between the main window's own controls enters or leaves
// the name box: focus that goes because another window came up (a modal window, a message
// box) or the user switched windows, and comes back with it, runs no handler.
enum class FocusCause { kWithinWindow, kWindowSwitch, kModalWindow };

// The windows the main window opens; they are created after it.
struct SecondaryWindows {
    HorseIndexLogic* horses = nullptr;
    IndexWindowLogic* trainers = nullptr;
    IndexWindowLogic* jockeys = nullptr;
    PixelDumpLogic* pixels = nullptr;
    LegendView* legend = nullptr;
    GraphView* graph = nullptr;
    ChartView* chart = nullptr;
    RecordsView* records = nullptr;
    FieldView* field = nullptr;
};

class MainFormLogic {
  public:
    MainFormLogic(MainView& view, ViewerSetup setup);
    MainFormLogic(const MainFormLogic&) = delete;
    MainFormLogic& operator=(const MainFormLogic&) = delete;

    void SetSecondaryWindows(const SecondaryWindows& windows);
    // The worker of the setup's profile (its data folder; the runner map in its exec folder),
    // waking the window thread through `wake`, handed to the features. The shell holds it and
    // ends it before the logic.
    std::unique_ptr<BackgroundWork> MakeBackgroundWork(Wake& wake);

    void FormCreate();
    void FormShow();
    void OnNameBoxFocused(FocusCause cause);
    void OnNameBoxFocusLost(FocusCause cause);
    // A key down in `where` (kNameBox when the name box has the keyboard), before the control's
    // own handling. The chart's, the records' and the field's lists move only as the logic
    // says: a key the table does not bind there is dropped.
    KeyAnswer OnKeyDown(ViewerWindow where, KeyStroke stroke);
    // A character typed in the name box (8-bit), before the box takes it. Never kHandled.
    KeyAnswer OnNameChar(char c);
    void NameEditClick();
    // Any change of the box's text (typed, pasted, set): the text the box keeps.
    std::string OnNameChanged(const std::string& text) const;
    // A change the user made (not a text the logic set): the suggestions follow it.
    void OnNameEdited(const std::string& text) { features_.OnNameEdited(text); }
    void OnSuggestionClicked(int index) { features_.OnSuggestionClicked(index); }
    // A mouse press on line `line` of the chart's or the records' list (-1: below the last).
    void OnLinePressed(ViewerWindow where, int line) { features_.LinePressed(where, line); }
    void GLASSClick();
    void GLASSDblClick();
    void TrainerLabelClick();
    void JockeyLabelClick();
    void FormClose();
    // Runs `name` as a name typed into the box and entered (from another window, whose
    // keyboard the box does not have): the report, then the box cleared and given the focus.
    void RunTypedName(const std::string& name);

    DataSet& data() { return data_; }
    const std::string& reportPath() const { return reportPath_; }
    const ViewerSetup& setup() const { return setup_; }
    MainFormFeatures& features() { return features_; }

  private:
    void NameEditEnter();
    void RunNameInBox();
    Size Caret() const;
    void NameEditExit();
    void LoadReportFile();
    // Runs `step`; an error it raises goes to the error box. True when it finished.
    bool Guarded(const std::function<void()>& step);

    MainView& view_;
    ViewerSetup setup_;
    // The blocks a lookup uses again and again (the top levels of each halving search, the
    // sample cache's neighbours) stay; the leaves a lookup of another horse lands on are read
    // from the system's file cache, which holds them anyway. 1 MiB: 16 reads of a file a
    // report at 500,000 horses, where the whole set's 160 MiB made 5.6 and grew with every
    // horse looked up (54 MB after 1,000 of them).
    static constexpr std::size_t kCacheBlocks = 256;
    DataSet data_{platform::DiskFiles(), kCacheBlocks};
    std::string reportPath_;
    NeighbourData neighbours_;
    SecondaryWindows windows_;
    MainFormFeatures features_;
    ShownRaces shown_;  // what the last run showed, for the features
    std::string dataFolder_;
    bool shownBefore_ = false;
    bool inExit_ = false;
    bool keepTextOnEnter_ = false;
    bool closed_ = false;
};

}  // namespace stalvo::viewer
