// Draws the pane's character grid with a Qt painter: box-drawing pieces as filled strokes
// (viewer/box_drawing.h), every other code as a glyph of a fixed-pitch font.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QSize>

#include "viewer/text_grid.h"

namespace stalvo::viewer {

struct GridStyle {
    QFont font;
    QSize cell;
    QColor text;
    QColor background;
};

// The cells' font for cells of `cell` size, on the screen or a printed page: the design's
// (CellFontFor).
QFont CellFont(QSize cell);

// Paints `rows` rows of `grid` from row `firstRow` on, the first with its top-left cell at
// `origin`.
void PaintGrid(QPainter& painter, const TextGrid& grid, const GridStyle& style, QPoint origin,
               int rows = kGridLines, int firstRow = 0);

}  // namespace stalvo::viewer
