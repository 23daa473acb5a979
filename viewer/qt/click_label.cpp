/*
 * Adds a click signal to a QLabel, sent on release of the left button.
 */
#include "viewer/qt/click_label.h"

#include <QMouseEvent>

#include "viewer/main_form_logic.h"
#include "viewer/qt/style.h"

namespace stalvo::viewer {

ClickLabel::ClickLabel(const QString& caption, QWidget* parent, const FontDesign& font,
                       Colours colours)
    : QLabel(caption, parent) {
    setAlignment(Qt::AlignCenter);
    SetLabelColours(this, colours);
    setFont(FontOf(font));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Tested at release, so a press dragged off the label and let go outside is no click. A double
    // click holds two releases and reports two.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace stalvo::viewer
