// Fonts and colours of the viewer's Qt windows.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

#include "viewer/design.h"

namespace stalvo::viewer {

inline QColor Colour(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The font a design names, at its pixel height: for a fixed-pitch face the first of its
// families (FamiliesOf) that is installed.
QFont FontOf(const FontDesign& font);

// How the fonts `font` names measure at each height: one character's advance and height.
MeasureFont MeasureOf(const FontDesign& font);

inline QRect ToQRect(Rect r) {
    return QRect(r.left, r.top, r.width, r.height);
}
inline QSize ToQSize(Size s) {
    return QSize(s.width, s.height);
}

// Sets the base (background) and text colours of `widget` in every colour group.
void SetTextColours(QWidget* widget, Rgb background, Rgb text);
void SetTextColours(QWidget* widget, Colours colours);
// Sets the window background of `widget` and has it filled.
void SetWindowColour(QWidget* widget, Rgb background);
// Sets the window background and the window text colour of `widget` (a label).
void SetLabelColours(QWidget* widget, Colours colours);

// The toolkit's cursor for a pointer of the design.
inline Qt::CursorShape CursorOf(Pointer pointer) {
    switch (pointer) {
        case Pointer::kHand:
            return Qt::PointingHandCursor;
        case Pointer::kNoEntry:
            return Qt::ForbiddenCursor;
        case Pointer::kArrow:
            break;
    }
    return Qt::ArrowCursor;
}

}  // namespace stalvo::viewer
