#include "viewer/main_form_logic.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "common/layout.h"
#include "data/names.h"
#include "viewer/main_form_features.h"
#include "viewer/name_rules.h"
#include "viewer/report_text.h"
#include "viewer/run/run_report.h"

namespace stalvo::viewer {

MainFormLogic::MainFormLogic(MainView& view, ViewerSetup setup)
    : view_(view), setup_(std::move(setup)), reportPath_(ReportFilePath(setup_.profile)) {}

bool MainFormLogic::Guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        view_.ShowError(ErrorMessageFor(error));
        return false;
    }
}

void MainFormLogic::FormCreate() {
    view_.ShowPane(TextGrid::Ruler());
    if (features_ != nullptr) {
        features_->ReportShown(TextGrid::Ruler().Text(), nullptr);
    }
    view_.SetNameBackground(kDesktopColour);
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
    view_.ShowNameCaret(kCaretSize);
}

void MainFormLogic::NameEditFocusIn(FocusCause cause) {
    if (cause != FocusCause::kWithinWindow) {
        return;
    }
    if (keepTextOnEnter_) {
        keepTextOnEnter_ = false;
        return;
    }
    NameEditEnter();
}

void MainFormLogic::NameEditFocusOut(FocusCause cause) {
    if (cause == FocusCause::kWithinWindow) {
        if (features_ != nullptr) {
            features_->NameBoxLeft();
        }
        NameEditExit();
    }
}

void MainFormLogic::NameEditEnter() {
    view_.SetNameText("");
}

bool MainFormLogic::NameEditKeyPress(char c) {
    if (c == '\r') {
        view_.FocusPane();
        return false;
    }
    return !IsDigit(c);
}

void MainFormLogic::NameEditKeyDown() {
    view_.ShowNameCaret(kCaretSize);
}

void MainFormLogic::NameEditClick() {
    view_.ShowNameCaret(kCaretSize);
}

std::string MainFormLogic::NameEditChange(const std::string& text) const {
    return NameBoxText(text);
}

void MainFormLogic::NameEditExit() {
    // The picker's loop runs inside the run: focus that moves meanwhile is no second exit.
    if (inExit_ || closed_) {
        return;
    }
    inExit_ = true;
    view_.SetNameBackground(kBlack);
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
        view_.ShowNameCaret(kCaretSize);
        view_.FocusNameBox();
    });
    if (!done && !closed_) {
        // The pane keeps the last good report and the box the name, selected: typing replaces
        // it, Enter tries it again once the fault is mended.
        keepTextOnEnter_ = true;
        view_.FocusNameBox();
        keepTextOnEnter_ = false;
        view_.SelectNameText();
        view_.ShowNameCaret(kCaretSize);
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
    if (features_ != nullptr) {
        features_->ReportShown(report, &shown_);
    }
}

}  // namespace stalvo::viewer
