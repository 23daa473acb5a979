// The horse picker `NoSuchHORSE` without a toolkit: its 15 lines of the 31 neighbour names,
// the slide at the edge lines, and what closes it. The shell's list control keeps its own
// standard key handling (the arrows move the selection between lines 0 and 14); the shell
// calls HorseListKeyDown() before it, so that at an edge line the view slides first.
#pragma once

#include <string>

#include "viewer/run/picker.h"
#include "viewer/view.h"

namespace stalvo::viewer {

// The longest line the list shows: the centre line before the first filling.
inline constexpr char kInitialCentreLine[] = "=0      +-------+-------<><><><>";

enum class ListKey { kUp, kDown, kOther };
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

    void HorseListKeyDown(ListKey key);
    void HorseListKeyPress(char key);
    // Any button; a left press has already selected the line under the pointer.
    void HorseListMouseDown(MouseButton button);

    // Line j's text as it stands (for the shells' drawing and the tests).
    const std::string& LineText(int line) const;

  private:
    void LoadLines();
    void SetLine(int line, std::string text);
    void ShowModal();

    HorseIndexView& view_;
    NeighbourData* data_ = nullptr;
    std::string lines_[kPickerLines];
    bool shownBefore_ = false;
    Point lastPosition_;
};

}  // namespace stalvo::viewer
