/*
 * Drives a modal list of names through a view, with the state between keystrokes kept here. Pick
 * and ShowUnfilled set the data the handlers work on, then block in ShowModal while key, letter
 * and mouse events move the selection or close the window. Pick reads the selection only after
 * that call returns. Each text goes both to the view and to lines_, so the letter search runs on
 * the copy.
 */
#include "viewer/horse_index_logic.h"

namespace stalvo::viewer {

void HorseIndexLogic::FormCreate() {
    for (int line = 0; line < kPickerLines; ++line) {
        const int position = line - kPickerMiddleLine;
        if (position == 0) {
            SetLine(line, kInitialCentreLine);
        } else {
            SetLine(line, (position > 0 ? "+" : "") + std::to_string(position));
        }
    }
    view_.SelectLine(kPickerMiddleLine);
}

std::string HorseIndexLogic::Pick(NeighbourData& data) {
    data_ = &data;
    typed_.clear();
    LoadLines();
    view_.SelectLine(kPickerMiddleLine);
    ShowModal();
    const int line = view_.SelectedLine();
    // With no usable selection, such as -1, the middle line's name is the answer.
    return data.LineText(line < 0 || line >= kPickerLines ? kPickerMiddleLine : line);
}

// The lines are not filled here, but data_ is set, so an arrow at an edge line still loads them
// all.
void HorseIndexLogic::ShowUnfilled(NeighbourData& data) {
    data_ = &data;
    ShowModal();
}

KeyAnswer HorseIndexLogic::HorseListKeyDown(KeyStroke stroke) {
    const std::optional<Command> command = CommandOf(ViewerWindow::kPicker, stroke);
    if (!command) {
        return KeyAnswer::kPass;
    }
    typed_.clear();
    const int line = view_.SelectedLine();
    switch (*command) {
        case Command::kRun:
            view_.Close();
            break;
        case Command::kUp:
            if (line > 0) {
                view_.SelectLine(line - 1);
            } else if (line == 0 && data_ != nullptr && data_->PickerOffset > -kPickerOffsetLimit) {
                // The selection stays on the edge line while the names move by one under it.
                --data_->PickerOffset;
                LoadLines();
            }
            break;
        case Command::kDown:
            if (line >= 0 && line < kPickerLines - 1) {
                view_.SelectLine(line + 1);
            } else if (line == kPickerLines - 1 && data_ != nullptr &&
                       data_->PickerOffset < kPickerOffsetLimit) {
                ++data_->PickerOffset;
                LoadLines();
            }
            break;
        default:
            break;
    }
    return KeyAnswer::kHandled;
}

KeyAnswer HorseIndexLogic::HorseListKeyPress(char typed) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // without this cast.
    const auto byte = static_cast<unsigned char>(typed);
    if (byte < 0x20 || byte == 0x7F) {
        return KeyAnswer::kDrop;  // Enter and the other control characters: the key did it
    }
    const char upper = typed >= 'a' && typed <= 'z' ? static_cast<char>(typed - 'a' + 'A') : typed;
    typed_ += upper;
    int line = FirstLineStarting(typed_);
    if (line < 0) {
        // With "AB" typed and no line starting "ABX", an X drops the "AB" and searches for "X"
        // alone.
        typed_.assign(1, upper);
        line = FirstLineStarting(typed_);
    }
    if (line >= 0) {
        view_.SelectLine(line);
    } else {
        typed_.clear();
    }
    return KeyAnswer::kHandled;
}

void HorseIndexLogic::HorseListMouseDown(MouseButton) {
    view_.Close();
}

const std::string& HorseIndexLogic::LineText(int line) const {
    static const std::string kNone;
    return line >= 0 && line < kPickerLines ? lines_[line] : kNone;
}

int HorseIndexLogic::FirstLineStarting(const std::string& letters) const {
    for (int line = 0; line < kPickerLines; ++line) {
        if (lines_[line].starts_with(letters)) {
            return line;
        }
    }
    return -1;
}

void HorseIndexLogic::LoadLines() {
    for (int line = 0; line < kPickerLines; ++line) {
        SetLine(line, data_->LineText(line));
    }
}

void HorseIndexLogic::SetLine(int line, std::string text) {
    // The view takes the text first, since the move leaves it unspecified.
    view_.SetLine(line, text);
    lines_[line] = std::move(text);
}

// Centred on the desktop the first time, reopened where it last was after that.
void HorseIndexLogic::ShowModal() {
    if (!shownBefore_) {
        shownBefore_ = true;
        view_.MoveTo(CentredIn(view_.OuterSize(), view_.Screen().workArea));
    } else {
        view_.MoveTo(lastPosition_);
    }
    view_.FocusList();
    view_.ShowModal();
    // Read once the window has closed, so a place the user moved it to is kept.
    lastPosition_ = view_.Position();
}

}  // namespace stalvo::viewer
