// The horse picker `NoSuchHORSE` without a toolkit: its 15 lines of the 31 neighbour names,
// the arrows and the slide at the edge lines, the letters typed, and what closes it. The shell
// hands every key and every typed character to the logic first; the list's own handling runs
// only for what the logic passes (Home, End, Page Up, Page Down within the 15 lines).
#pragma once

#include <string>

#include "viewer/keys.h"
#include "viewer/run/picker.h"
#include "viewer/view.h"

namespace stalvo::viewer {

// The longest line the list shows: the centre line before the first filling.
inline constexpr char kInitialCentreLine[] = "=0      +-------+-------<><><><>";

enum class MouseButton { kLeft, kRight, kMiddle };

class HorseIndexLogic final : public Picker {
  public:
    explicit HorseIndexLogic(HorseIndexView& view) : view_(view) {}

    // The window's creation: the lines before the first filling, line 7 selected.
    void FormCreate();

    // `ListNeighbours`' showing step: the lines from `data`, line 7 selected, shown modally;
    // gives back the selected line's name once the window has closed.
    std::string Pick(NeighbourData& data) override;
    // Shows the window modally with whatever its lines hold; nothing is read back.
    void ShowUnfilled(NeighbourData& data);

    // A key goes down while the list has the keyboard: the key table's picker keys (Enter picks,
    // the arrows move the selection one line and at the top or bottom line slide the view,
    // Escape does nothing) are handled here; any other key passes to the list.
    KeyAnswer HorseListKeyDown(KeyStroke stroke);
    // A character is typed: the letters typed one after another select the first line that
    // begins with them (as upper case); a character that no line goes on with starts the
    // letters again from it, and where no line begins with it either the selection stays.
    // A move by a key or a new filling starts them again. Every character is handled here:
    // the list's own search by letter never runs.
    KeyAnswer HorseListKeyPress(char typed);
    // Any button; a left press has already selected the line under the pointer.
    void HorseListMouseDown(MouseButton button);

    // Line j's text as it stands (for the shells' drawing and the tests).
    const std::string& LineText(int line) const;

  private:
    void LoadLines();
    void SetLine(int line, std::string text);
    void ShowModal();
    int FirstLineStarting(const std::string& letters) const;

    HorseIndexView& view_;
    NeighbourData* data_ = nullptr;
    std::string lines_[kPickerLines];
    bool shownBefore_ = false;
    Point lastPosition_;
    std::string typed_;  // the letters typed since the last move
};

}  // namespace stalvo::viewer
