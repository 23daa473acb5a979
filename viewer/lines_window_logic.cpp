/*
 * Keeps the state of a text window that may open before its race map is ready. Open and
 * MapProgress store what they are given, render the lines and then show them; Key turns commands
 * into actions for the caller to carry out. While the map pointer is null, Waiting can put a
 * progress line in place of the contents.
 */
#include "viewer/lines_window_logic.h"

#include <algorithm>
#include <cmath>

namespace stalvo::viewer {

std::string MapProgressLine(double fraction) {
    if (fraction < 0) {
        // A negative fraction stands for a failed search, not for progress.
        return "The runners could not be found (see the error message); F3 or F4 tries again.";
    }
    // Rounded down, so 0.999 still reads 99% and 100% appears only at the end.
    const int percent = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100));
    return "Finding the horses of every race of the data set: " + std::to_string(percent) + "%";
}

void LinesWindowLogic::Open(const ShownRaces& shown, const RaceMap* map, double progress) {
    shown_ = shown;
    map_ = map;
    progress_ = progress;
    Opened();
    note_.clear();
    Render(true);
    Show();
}

void LinesWindowLogic::MapProgress(const RaceMap* map, double progress) {
    // True only when the map goes from null to present; later calls with a map render with false.
    const bool arrived = map_ == nullptr && map != nullptr;
    map_ = map;
    progress_ = progress;
    note_.clear();
    Render(arrived);
    Show();
}

WindowAction::Kind TextWindowCommand(Command command) {
    using Kind = WindowAction::Kind;
    switch (command) {
        case Command::kClose:
            return Kind::kClose;
        case Command::kCopy:
            return Kind::kCopy;
        case Command::kSave:
            return Kind::kSave;
        case Command::kPrint:
            return Kind::kPrint;
        default:
            return Kind::kNone;
    }
}

void AddNote(std::vector<std::string>& lines, std::string_view note) {
    lines.emplace_back();
    lines.emplace_back(note);
}

WindowAction LinesWindowLogic::Key(Command command) {
    using Kind = WindowAction::Kind;
    switch (command) {
        case Command::kChart:
            return {Kind::kOpenChart, {}};
        case Command::kRecords:
            return {Kind::kOpenRecords, {}};
        default: {
            const Kind kind = TextWindowCommand(command);
            // The window's own keys get only the commands that the shared ones leave over.
            return kind != Kind::kNone ? WindowAction{kind, {}} : OwnKey(command);
        }
    }
}

bool LinesWindowLogic::Waiting(bool empty, std::string_view emptyLine) {
    // An empty window shows its own line even when the map is there.
    if (!empty && map_ != nullptr) {
        return false;
    }
    lines_ = {empty ? std::string(emptyLine) : MapProgressLine(progress_)};
    marked_ = -1;
    return true;
}

void LinesWindowLogic::Show() {
    if (view_ == nullptr) {
        return;
    }
    if (note_.empty()) {
        view_->SetLines(lines_, marked_);
        return;
    }
    // The note goes into a copy, which keeps it out of text().
    std::vector<std::string> shown = lines_;
    AddNote(shown, note_);
    view_->SetLines(shown, marked_);
}

std::string LinesWindowLogic::text() const {
    return LinesText(lines_);
}

}  // namespace stalvo::viewer
