#include "viewer/qt/click_label.h"

#include <QMouseEvent>

#include "viewer/main_form_logic.h"
#include "viewer/qt/viewer_style.h"

namespace stalvo::viewer {

ClickLabel::ClickLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setAlignment(Qt::AlignCenter);
    SetWindowColour(this, kMoneyGreen);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Colour(kBlack));
    setPalette(colours);
    setFont(FixedFont(kLabelFontHeight, true));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace stalvo::viewer
