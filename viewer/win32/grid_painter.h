// Draws rows of the character grid with GDI, cell by cell: box-drawing pieces as filled strokes
// to the cell edges (so that lines join), every other code as a glyph of a fixed-pitch font.
// The pane and the printed page both draw this way.
#pragma once

#include <windows.h>

#include "viewer/text_grid.h"
#include "viewer/win32/style.h"

namespace stalvo::viewer {

struct GridPaint {
    HFONT font = nullptr;
    COLORREF text = 0;
    HBRUSH strokes = nullptr;  // the text's colour
    Size cell;
    POINT origin{0, 0};
};

// Rows `first` up to (not including) `end` of `grid`, the first at `paint.origin`.
void PaintGridRows(HDC target, const TextGrid& grid, int first, int end, const GridPaint& paint);

// The cells' font for cells of `cell` size on `target`: the design's (CellFontFor), measured
// there.
HFONT CellFont(HDC target, Size cell);

}  // namespace stalvo::viewer
