// The main window's text pane `GLASS`: the report as a grid of 80 × 25 character cells,
// read-only, no scroll bars, painted by grid_painter.h. Not a tab stop; a click gives it the
// focus (so the name box loses it).
#pragma once

#include <QWidget>

#include "viewer/design.h"
#include "viewer/pointer.h"
#include "viewer/text_grid.h"

namespace stalvo::viewer {

class Glass final : public QWidget {
    Q_OBJECT
  public:
    Glass(QWidget* parent, Colours colours);

    void ShowGrid(const TextGrid& grid);
    const TextGrid& grid() const { return grid_; }

    // The pane is painted in the screen's own pixels (device pixels: the widget's size times its
    // device pixel ratio), so that box strokes fall on whole pixels at any scale. Its size there,
    // a cell's size and where the grid's first cell sits, all in device pixels.
    QSize deviceSize() const;
    QSize cellSize() const;
    QPoint gridOrigin() const;
    const QFont& cellFont() const { return cellFont_; }

  signals:
    void clicked();        // `GLASSClick`
    void doubleClicked();  // `GLASSDblClick`

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The cell font for the present cell size.
    void FitFont();

    TextGrid grid_;
    Colours colours_;
    QFont cellFont_;
    ClickRule click_;
    QSize fontCell_;  // the cell size cellFont_ was chosen for
};

}  // namespace stalvo::viewer
