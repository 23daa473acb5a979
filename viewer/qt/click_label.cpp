#include "viewer/qt/click_label.h"

#include <QMouseEvent>

#include "viewer/qt/viewer_style.h"

namespace stalvo::viewer {

ClickLabel::ClickLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kMoneyGreen);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setFont(FixedFont(32, true));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace stalvo::viewer
