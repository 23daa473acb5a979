/*
 * Passes a label's left-button presses and releases to a ClickRule, with the whole label as part
 * 0, and emits clicked() when the rule reports a click.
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

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        click_.Press(0);
    }
}

// The press of a double click is no press of a click (pointer.h).
void ClickLabel::mouseDoubleClickEvent(QMouseEvent*) {}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The label still gets the release when the pointer has left it; kOff then clears the press
    // without a click. Other buttons leave the press standing.
    if (event->button() == Qt::LeftButton &&
        click_.Release(rect().contains(event->position().toPoint()) ? 0 : ClickRule::kOff)) {
        emit clicked();
    }
}

}  // namespace stalvo::viewer
