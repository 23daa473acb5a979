/*
 * Paints the text grid into an image of device pixels, copies that onto the widget, and turns
 * left-button input into signals. The cell size follows from the widget's size and pixel ratio,
 * and the font is chosen again only when the cell size differs from the one it was chosen for.
 */
#include "viewer/qt/glass.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "viewer/qt/grid_painter.h"
#include "viewer/qt/style.h"

namespace stalvo::viewer {

Glass::Glass(QWidget* parent, Colours colours) : QWidget(parent), colours_(colours) {
    setFocusPolicy(Qt::ClickFocus);
    setCursor(CursorOf(kPointers.pane));
    // paintEvent covers the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FitFont();
}

void Glass::ShowGrid(const TextGrid& grid) {
    grid_ = grid;
    update();
}

QSize Glass::deviceSize() const {
    const qreal ratio = devicePixelRatioF();
    // Rounded to whole pixels: 641 wide at a ratio of 1.25 is 801.25, so 801.
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

QSize Glass::cellSize() const {
    const QSize device = deviceSize();
    const Size cell = PaneGridIn({device.width(), device.height()}).cell;
    return QSize(cell.width, cell.height);
}

QPoint Glass::gridOrigin() const {
    const QSize device = deviceSize();
    const Point origin = PaneGridIn({device.width(), device.height()}).origin;
    return QPoint(origin.x, origin.y);
}

void Glass::FitFont() {
    const QSize cell = cellSize();
    if (cell != fontCell_) {
        cellFont_ = CellFont(cell);
        fontCell_ = cell;
    }
}

void Glass::paintEvent(QPaintEvent*) {
    FitFont();  // the device pixel ratio may have changed with the screen
    QImage canvas(deviceSize(), QImage::Format_RGB32);
    canvas.fill(Colour(colours_.background));
    {
        QPainter painter(&canvas);
        PaintGrid(painter, grid_,
                  {cellFont_, cellSize(), Colour(colours_.text), Colour(colours_.background)},
                  gridOrigin());
    }
    // Set only after the grid is painted: a painter on an image with a ratio scales its
    // coordinates, and the grid's are device pixels already.
    canvas.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), canvas);
}

void Glass::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        click_.Press(0);
    }
}

void Glass::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // The pane is one single target, 0. A release outside it counts as kOff, so dragging off the
    // pane before letting go is told apart from a release on it.
    if (event->button() == Qt::LeftButton &&
        click_.Release(rect().contains(event->position().toPoint()) ? 0 : ClickRule::kOff)) {
        emit clicked();
    }
}

void Glass::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
}

void Glass::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitFont();
}

}  // namespace stalvo::viewer
