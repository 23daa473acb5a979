// The viewer's main window `MainForm` without a toolkit: every event handler of the window,
// in the order its steps run, written once against MainView. A shell turns its toolkit's
// events into the calls below and implements MainView over its controls:
//
//   window created                 -> FormCreate()      (after the view's controls exist)
//   window shown the first time    -> FormShow()
//   name box gets / loses focus    -> NameEditFocusIn(cause) / NameEditFocusOut(cause)
//   character typed in the box     -> NameEditKeyPress(c); false: the character is dropped
//   key down in the box, click     -> NameEditKeyDown(), NameEditClick()
//   box's text changed (any way)   -> NameEditChange(text); the box then holds the result
//   pane click / double click      -> GLASSClick(), GLASSDblClick()
//   label clicks                   -> ChartLabelClick(), TrainerLabelClick(), JockeyLabelClick()
//   window closes                  -> FormClose() (also from the shell's destructor: the
//                                     logic never calls a view that is going away)
//
// An error inside a handler ends that handler's steps and goes to MainView::ShowError (the
// standard error box); the program runs on. No handler throws.
#pragma once

#include <functional>
#include <string>

#include "data/data_set.h"
#include "viewer/horse_index_logic.h"
#include "viewer/run/picker.h"
#include "viewer/run/run_report.h"
#include "viewer/secondary_windows_logic.h"
#include "viewer/text_grid.h"
#include "viewer/view.h"
#include "viewer/viewer_setup.h"

namespace stalvo::viewer {

inline constexpr Size kMainClientSize{804, 622};
inline constexpr Rect kNameEditPlace{0, 3, 546, 43};
inline constexpr Rect kGlassPlace{0, 51, 806, 456};
inline constexpr Rect kChartLabelPlace{20, 525, 240, 80};
inline constexpr Rect kTrainerLabelPlace{280, 525, 240, 80};
inline constexpr Rect kJockeyLabelPlace{540, 525, 240, 80};
inline constexpr int kNameFontHeight = 32;   // Consolas, aqua
inline constexpr int kLabelFontHeight = 32;  // Lucida Console, bold, black on money green
inline constexpr Size kCaretSize{6, 42};     // the solid caret of the name box

// How the focus moved. Only a move between the main window's own controls enters or leaves
// the name box: focus that goes because another window came up (a modal window, a message
// box) or the user switched windows, and comes back with it, runs no handler.
enum class FocusCause { kWithinWindow, kWindowSwitch, kModalWindow };

class MainView : public WindowView {
  public:
    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string NameText() const = 0;
    virtual void SetNameText(const std::string& text) = 0;
    // Selects the whole text with the caret at its end: typing then replaces it.
    virtual void SelectNameText() = 0;
    virtual void SetNameBackground(Rgb colour) = 0;
    // `CreateCaret` (a solid block, no bitmap) + `ShowCaret` in the name box, replacing the
    // box's own caret until the box loses the focus.
    virtual void ShowNameCaret(Size size) = 0;
    // Focus moves made by the logic are moves within the window: the shell reports the
    // resulting focus events with FocusCause::kWithinWindow.
    virtual void FocusNameBox() = 0;
    virtual void FocusPane() = 0;
    virtual void ShowPane(const TextGrid& grid) = 0;
    virtual void ShowError(const ErrorMessage& message) = 0;
};

// The windows the main window opens; they are created after it.
struct SecondaryWindows {
    HorseIndexLogic* horses = nullptr;
    IndexWindowLogic* trainers = nullptr;
    IndexWindowLogic* jockeys = nullptr;
    PixelDumpLogic* pixels = nullptr;
};

class MainFormFeatures;

class MainFormLogic {
  public:
    MainFormLogic(MainView& view, ViewerSetup setup);
    MainFormLogic(const MainFormLogic&) = delete;
    MainFormLogic& operator=(const MainFormLogic&) = delete;

    void SetSecondaryWindows(const SecondaryWindows& windows) { windows_ = windows; }
    // The features beyond the window's own handlers (main_form_features.h) hear of every
    // report the pane shows and of the name box losing the focus.
    void SetFeatures(MainFormFeatures* features) { features_ = features; }

    void FormCreate();
    void FormShow();
    void NameEditFocusIn(FocusCause cause);
    void NameEditFocusOut(FocusCause cause);
    bool NameEditKeyPress(char c);
    void NameEditKeyDown();
    void NameEditClick();
    std::string NameEditChange(const std::string& text) const;
    void GLASSClick();
    void GLASSDblClick();
    void ChartLabelClick() {}
    void TrainerLabelClick();
    void JockeyLabelClick();
    void FormClose();
    // Runs `name` as a name typed into the box and entered (from another window, whose
    // keyboard the box does not have): the report, then the box cleared and given the focus.
    void RunTypedName(const std::string& name);

    DataSet& data() { return data_; }
    const std::string& reportPath() const { return reportPath_; }
    const ViewerSetup& setup() const { return setup_; }

  private:
    void NameEditEnter();
    void NameEditExit();
    void LoadReportFile();
    // Runs `step`; an error it raises goes to the error box. True when it finished.
    bool Guarded(const std::function<void()>& step);

    MainView& view_;
    ViewerSetup setup_;
    DataSet data_;
    NeighbourData neighbours_;
    SecondaryWindows windows_;
    MainFormFeatures* features_ = nullptr;
    ShownRaces shown_;  // what the last run showed, for the features
    std::string dataFolder_;
    std::string reportPath_;
    bool shownBefore_ = false;
    bool inExit_ = false;
    bool keepTextOnEnter_ = false;
    bool closed_ = false;
};

}  // namespace stalvo::viewer
