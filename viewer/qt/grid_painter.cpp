/*
 * Paints a run of grid rows cell by cell: filled rectangles for a box-drawing code, a glyph for
 * other codes, nothing for a space. Positions come from the cell size alone, not from glyph
 * widths, so columns stay aligned; the painter keeps the font and pen set here.
 */
#include "viewer/qt/grid_painter.h"

#include <QFontMetrics>

#include "report/cp437.h"
#include "viewer/box_drawing.h"
#include "viewer/qt/style.h"

namespace stalvo::viewer {

QFont CellFont(QSize cell) {
    return FontOf(CellFontFor({cell.width(), cell.height()}, MeasureOf(kCellFont)));
}

void PaintGrid(QPainter& painter, const TextGrid& grid, const GridStyle& style, QPoint origin,
               int rows, int firstRow) {
    const int width = style.cell.width();
    const int height = style.cell.height();
    // Fills the room of all the rows asked for, even where the grid has fewer.
    painter.fillRect(QRect(origin, QSize(kGridColumns * width, rows * height)), style.background);
    painter.setFont(style.font);
    painter.setPen(style.text);
    const QFontMetrics metrics(style.font);
    // Centres the font in the cell: height 20, font height 16 and ascent 12 give 2 + 12 = 14.
    const int baseline = (height - metrics.height()) / 2 + metrics.ascent();
    const Size cell{width, height};
    for (int row = 0; row < rows && firstRow + row < grid.RowCount(); ++row) {
        const std::string_view codes = grid.Row(firstRow + row);
        for (std::size_t column = 0; column < codes.size(); ++column) {
            // Plain char can be signed, which would make codes above 127 negative.
            const auto code = static_cast<std::uint8_t>(codes[column]);
            const QPoint corner = origin + QPoint(static_cast<int>(column) * width, row * height);
            if (IsDrawnPiece(code)) {
                for (const Rect& r : DrawnRects(code, cell)) {
                    painter.fillRect(
                        QRect(corner + QPoint(r.left, r.top), QSize(r.width, r.height)),
                        style.text);
                }
            } else if (code != ' ') {
                painter.drawText(corner + QPoint(0, baseline), QString(QChar(Cp437Char(code))));
            }
        }
    }
}

}  // namespace stalvo::viewer
