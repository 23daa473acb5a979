/*
 * Fills and moves the picker's window over a longer list of names. Pick loads the lines from the
 * caller's data, shows the window modally and reads the selection once it has closed; the key and
 * mouse handlers run in between and share `data_` with it. SetLine keeps `lines_` equal to what
 * the view was given.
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
    LoadLines();
    view_.SelectLine(kPickerMiddleLine);
    ShowModal();
    const int line = view_.SelectedLine();
    // A selection outside the lines, such as none at all, falls back to the middle line.
    return data.LineText(line < 0 || line >= kPickerLines ? kPickerMiddleLine : line);
}

void HorseIndexLogic::ShowUnfilled(NeighbourData& data) {
    // The lines keep their old text here until a slide at an edge line reloads them from `data`.
    data_ = &data;
    ShowModal();
}

void HorseIndexLogic::HorseListKeyDown(ListKey key) {
    // No data has been handed over before the first Pick or ShowUnfilled, so there is nothing to
    // slide through.
    if (data_ == nullptr) {
        return;
    }
    const int line = view_.SelectedLine();
    if (key == ListKey::kUp && line == 0 && data_->PickerOffset > -kPickerOffsetLimit) {
        --data_->PickerOffset;
        // Only the names move: the selection stays on the edge line, so the next press can slide
        // again.
        LoadLines();
    } else if (key == ListKey::kDown && line == kPickerLines - 1 &&
               data_->PickerOffset < kPickerOffsetLimit) {
        ++data_->PickerOffset;
        LoadLines();
    }
}

void HorseIndexLogic::HorseListKeyPress(char key) {
    if (key == '\r') {
        view_.Close();
    }
}

void HorseIndexLogic::HorseListMouseDown(MouseButton) {
    view_.Close();
}

const std::string& HorseIndexLogic::LineText(int line) const {
    static const std::string kNone;
    return line >= 0 && line < kPickerLines ? lines_[line] : kNone;
}

void HorseIndexLogic::LoadLines() {
    for (int line = 0; line < kPickerLines; ++line) {
        SetLine(line, data_->LineText(line));
    }
}

void HorseIndexLogic::SetLine(int line, std::string text) {
    // The view must get the text before the move empties it.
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
    // Read after the modal call returns, so that a window the user has dragged reopens where it
    // was left.
    lastPosition_ = view_.Position();
}

}  // namespace stalvo::viewer
