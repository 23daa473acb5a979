#include "viewer/qt/glass.h"

#include <QMouseEvent>
#include <QPainter>

#include "viewer/qt/grid_painter.h"
#include "viewer/qt/style.h"

namespace stalvo::viewer {

Glass::Glass(QWidget* parent, Colours colours) : QWidget(parent), colours_(colours) {
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::ForbiddenCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    cellFont_ = CellFont(cellSize());
}

void Glass::ShowGrid(const TextGrid& grid) {
    grid_ = grid;
    update();
}

QSize Glass::cellSize() const {
    return QSize(std::max(1, width() / kGridColumns), std::max(1, height() / kGridLines));
}

QPoint Glass::gridOrigin() const {
    const QSize cell = cellSize();
    return QPoint((width() - kGridColumns * cell.width()) / 2,
                  (height() - kGridLines * cell.height()) / 2);
}

void Glass::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Colour(colours_.background));
    PaintGrid(painter, grid_,
              {cellFont_, cellSize(), Colour(colours_.text), Colour(colours_.background)},
              gridOrigin());
}

void Glass::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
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
    cellFont_ = CellFont(cellSize());
}

}  // namespace stalvo::viewer
