/*
 * Places each character by its column number times the cell width, so the font's own advance
 * widths never shift a line. CellFont makes a font suited to the cell, and PaintGridRows takes the
 * font through GridPaint and selects the target's former one again at the end. The text colour,
 * alignment and background mode it sets on the target stay set.
 */
#include "viewer/win32/grid_painter.h"

#include "report/cp437.h"
#include "viewer/box_drawing.h"

namespace stalvo::viewer {

HFONT CellFont(HDC target, Size cell) {
    return FontOf(CellFontFor(cell, MeasureOf(kCellFont, target)));
}

void PaintGridRows(HDC target, const TextGrid& grid, int first, int end, const GridPaint& paint) {
    const HGDIOBJ oldFont = ::SelectObject(target, paint.font);
    ::SetBkMode(target, TRANSPARENT);
    ::SetTextColor(target, paint.text);
    ::SetTextAlign(target, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(target, &metrics);
    const Size cell = paint.cell;
    // Centres the glyph in the cell's height: a cell 20 high with a font 16 high gives 2. A font
    // taller than its cell gives a negative offset.
    const int glyphTop = (cell.height - metrics.tmHeight) / 2;
    for (int row = first; row < end && row < grid.RowCount(); ++row) {
        const std::string_view codes = grid.Row(row);
        const int y = paint.origin.y + (row - first) * cell.height;
        for (std::size_t column = 0; column < codes.size(); ++column) {
            const auto code = static_cast<std::uint8_t>(codes[column]);
            const int x = paint.origin.x + static_cast<int>(column) * cell.width;
            if (IsDrawnPiece(code)) {
                for (const Rect& r : DrawnRects(code, cell)) {
                    const RECT stroke{x + r.left, y + r.top, x + r.left + r.width,
                                      y + r.top + r.height};
                    ::FillRect(target, &stroke, paint.strokes);
                }
            } else if (code != ' ') {
                const wchar_t glyph = static_cast<wchar_t>(Cp437Char(code));
                ::TextOutW(target, x, y + glyphTop, &glyph, 1);
            }
        }
    }
    ::SelectObject(target, oldFont);
}

}  // namespace stalvo::viewer
