#include "viewer/main_form_logic.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "common/layout.h"
#include "data/names.h"
#include "data/race_map_file.h"
#include "viewer/design.h"
#include "viewer/name_rules.h"
#include "viewer/report_text.h"
#include "viewer/run/run_report.h"
#include "viewer/setup_advice.h"

namespace stalvo::viewer {

MainFormLogic::MainFormLogic(MainView& view, ViewerSetup setup)
    : view_(view),
      setup_(std::move(setup)),
      reportPath_(ReportFilePath(setup_.profile)),
      features_(
          view, data_, RecentLookupsPath(setup_.profile), DataFolder(setup_.profile),
          setup_.documentsFolder,
          {[this] { RunNameInBox(); }, [this](const std::string& name) { RunTypedName(name); },
           [this] { return setup_.today ? setup_.today() : LocalDateNow(); }}) {}

void MainFormLogic::SetSecondaryWindows(const SecondaryWindows& windows) {
    windows_ = windows;
    features_.SetToolWindows(windows.legend, windows.graph, windows.chart, windows.records);
    features_.SetFieldWindow(windows.field);
}

Size MainFormLogic::Caret() const {
    return MainDesign(view_.Screen().layoutDpi).caret;
}

bool MainFormLogic::Guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        ErrorMessage message = ErrorMessageFor(error);
        message.advice = SetupAdvice(error, dataFolder_, reportPath_, data_.files.opener());
        view_.ShowError(message);
        return false;
    }
}

void MainFormLogic::FormCreate() {
    features_.Start();
    view_.ShowPane(TextGrid::Ruler());
    features_.ReportShown(TextGrid::Ruler().Text(), nullptr);
    view_.SetNameBackground(MainDesign(kDesignDpi).nameIdle);
    Guarded([this] {
        // Held whole: a folder longer than its capacity fails the open with the limit named.
        dataFolder_ = DataFolder(setup_.profile);
        view_.SetTitle(setup_.ownPath);
        if (setup_.createShortcut) {
            setup_.createShortcut(setup_.ownPath, kViewerShortcutTitle);
        }
        data_.OpenAll(dataFolder_);
        if (ReportFileExists(reportPath_)) {
            LoadReportFile();
        }
    });
}

// Centred on the screen when first shown; the name box has the focus and shows its caret, so
// that the user sees at once where to type.
void MainFormLogic::FormShow() {
    if (shownBefore_) {
        return;
    }
    shownBefore_ = true;
    view_.MoveTo(CentredIn(view_.OuterSize(), view_.Screen().workArea));
    view_.FocusNameBox();
    view_.ShowNameCaret(Caret());
}

void MainFormLogic::OnNameBoxFocused(FocusCause cause) {
    if (cause != FocusCause::kWithinWindow) {
        return;
    }
    if (keepTextOnEnter_) {
        keepTextOnEnter_ = false;
        return;
    }
    NameEditEnter();
}

void MainFormLogic::OnNameBoxFocusLost(FocusCause cause) {
    if (cause == FocusCause::kWithinWindow) {
        features_.NameBoxLeft();
        NameEditExit();
    }
}

void MainFormLogic::NameEditEnter() {
    view_.SetNameText("");
}

// Enter in the box: the focus goes to the pane, and leaving the box runs the name.
void MainFormLogic::RunNameInBox() {
    view_.FocusPane();
}

KeyAnswer MainFormLogic::OnKeyDown(ViewerWindow where, KeyStroke stroke) {
    if (where == ViewerWindow::kNameBox) {
        view_.ShowNameCaret(Caret());
    }
    const std::optional<Command> command = CommandOf(where, stroke);
    const bool linesWindow = where == ViewerWindow::kChart || where == ViewerWindow::kRecords ||
                             where == ViewerWindow::kField;
    if (where == ViewerWindow::kFieldBox) {
        return command ? features_.Do(*command, where) : KeyAnswer::kPass;
    }
    if (!command) {
        return linesWindow ? KeyAnswer::kDrop : KeyAnswer::kPass;
    }
    const KeyAnswer answer = features_.Do(*command, where);
    if (linesWindow) {
        return answer;
    }
    if (*command == Command::kRun) {
        RunNameInBox();
        return KeyAnswer::kHandled;
    }
    return answer;
}

KeyAnswer MainFormLogic::OnNameChar(char c) {
    // Enter and Escape act as keys; Tab keeps the focus (the box is the window's only tab stop);
    // a name holds no digit.
    if (c == '\r' || c == '\t' || c == '\x1b' || IsDigit(c)) {
        return KeyAnswer::kDrop;
    }
    return KeyAnswer::kPass;
}

void MainFormLogic::NameEditClick() {
    view_.ShowNameCaret(Caret());
}

std::unique_ptr<BackgroundWork> MainFormLogic::MakeBackgroundWork(Wake& wake) {
    auto work = std::make_unique<BackgroundWork>(
        DataFolder(setup_.profile), ExecFolder(setup_.profile) + std::string(kRunnerMapFileName),
        wake);
    features_.SetBackground(work.get());
    return work;
}

std::string MainFormLogic::OnNameChanged(const std::string& text) const {
    return NameBoxText(text);
}

void MainFormLogic::NameEditExit() {
    // The picker's loop runs inside the run: focus that moves meanwhile is no second exit.
    if (inExit_ || closed_) {
        return;
    }
    inExit_ = true;
    view_.SetNameBackground(MainDesign(kDesignDpi).nameRunning);
    const std::string name = UpperName(view_.NameText());
    view_.SetNameText(name);
    const bool done = Guarded([this, &name] {
        RunReport(data_, name, setup_.today ? setup_.today() : LocalDateNow(), reportPath_,
                  *windows_.horses, neighbours_, &shown_);
        if (ReportFileExists(reportPath_)) {
            LoadReportFile();
        } else {
            windows_.horses->ShowUnfilled(neighbours_);
        }
        view_.SetNameText("");
        view_.FocusNameBox();
        view_.ShowNameCaret(Caret());
        view_.FocusNameBox();
    });
    if (!done && !closed_) {
        // The pane keeps the last good report and the box the name, selected: typing replaces
        // it, Enter tries it again once the fault is mended.
        keepTextOnEnter_ = true;
        view_.FocusNameBox();
        keepTextOnEnter_ = false;
        view_.SelectNameText();
        view_.ShowNameCaret(Caret());
    }
    inExit_ = false;
}

void MainFormLogic::RunTypedName(const std::string& name) {
    view_.SetNameText(name);
    NameEditExit();
}

void MainFormLogic::GLASSClick() {
    view_.MoveTo({view_.Position().x, view_.Screen().bounds.top});
}

void MainFormLogic::GLASSDblClick() {
    Guarded([this] { windows_.pixels->FillAndShow(); });
}

void MainFormLogic::TrainerLabelClick() {
    Guarded([this] { windows_.trainers->ShowModal(); });
}

void MainFormLogic::JockeyLabelClick() {
    Guarded([this] { windows_.jockeys->ShowModal(); });
}

void MainFormLogic::FormClose() {
    if (!closed_) {
        closed_ = true;
        Guarded([this] { data_.CloseAll(); });
    }
}

void MainFormLogic::LoadReportFile() {
    const std::string report = ReadReportFile(reportPath_);
    view_.ShowPane(TextGrid::FromReport(report));
    features_.ReportShown(report, &shown_);
}

}  // namespace stalvo::viewer
