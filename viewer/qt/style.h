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

// A fixed-pitch font with the box-drawing glyphs. A generic "Monospace" may fall back to a
// proportional face, so the family is named and never substituted by style hint alone.
QFont FixedFont(int pixelSize, bool bold = false);

// The font a design names, at its pixel height.
QFont FontOf(const FontDesign& font);

// How the fonts `font` names measure at each height: one character's advance and height.
MeasureFont MeasureOf(const FontDesign& font);

inline QRect ToQRect(Rect r) {
    return QRect(r.left, r.top, r.width, r.height);
}
inline QSize ToQSize(Size s) {
    return QSize(s.width, s.height);
}

// The largest pixel size (at most `ceiling`) at which `columns` characters fit `width` and
// `lines` lines fit `height`.
int FittingPixelSize(int columns, int lines, int width, int height, bool bold, int ceiling);

// Sets the base (background) and text colours of `widget` in every colour group.
void SetTextColours(QWidget* widget, Rgb background, Rgb text);
void SetTextColours(QWidget* widget, Colours colours);
// Sets the window background of `widget` and has it filled.
void SetWindowColour(QWidget* widget, Rgb background);
// Sets the window background and the window text colour of `widget` (a label).
void SetLabelColours(QWidget* widget, Colours colours);

}  // namespace stalvo::viewer
