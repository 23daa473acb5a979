// The text pane `GLASS`: the report as a grid of character cells painted with GDI, the
// box-drawing pieces as strokes to the cell edges so that the box lines join. Read-only, no
// scroll bars, no tab stop; a click takes the focus.
#pragma once

#include <functional>

#include "common/win32/window.h"
#include "viewer/design.h"
#include "viewer/pointer.h"
#include "viewer/text_grid.h"
#include "viewer/win32/style.h"

namespace stalvo::viewer {

class Glass final : public win32::Window {
  public:
    Glass(HWND parent, Rect place, Colours colours);

    void ShowGrid(const TextGrid& grid);
    // Moved to `place`, its cells' font made again for them (the window's dpi changed).
    void Place(Rect place);
    // Where the grid stands in the pane now: its cells and its first cell, client pixels.
    PaneGrid Grid() const;
    // The font its glyphs are drawn in (CellFont for its cells).
    HFONT cellFont() const { return font_.get(); }

    std::function<void()> onClick;
    std::function<void()> onDoubleClick;

  protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void MakeFont();
    void Paint(HDC target);

    TextGrid grid_;
    Colours colours_;
    Font font_;
    Brush background_;
    Brush text_;
    ClickRule click_;
};

}  // namespace stalvo::viewer
