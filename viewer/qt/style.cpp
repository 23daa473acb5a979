/*
 * Turns the design's fonts and colours into Qt fonts and palettes, and measures fonts for layout.
 * Font requests end in FixedFont or in the application's own font, sized in pixels so that the
 * screen's dpi does not alter them.
 */
#include "viewer/qt/style.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace stalvo::viewer {

QFont FixedFont(int pixelSize, bool bold) {
#ifdef _WIN32
    QFont font(QStringLiteral("Consolas"));
#else
    QFont font(QStringLiteral("DejaVu Sans Mono"));
#endif
    font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    font.setFixedPitch(true);
    // Kerning could shift characters off the grid's equal columns.
    font.setKerning(false);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont FontOf(const FontDesign& design) {
    if (design.face == Face::kDialog) {
        QFont font = QApplication::font();
        font.setPixelSize(design.height);
        font.setBold(design.bold);
        return font;
    }
    return FixedFont(design.height, design.bold);
}

MeasureFont MeasureOf(const FontDesign& font) {
    // The design is captured by value, so the returned function may outlive the caller's argument.
    return [font](int height) {
        FontDesign probe = font;
        probe.height = height;
        const QFontMetrics metrics(FontOf(probe));
        return Size{metrics.horizontalAdvance(QLatin1Char('M')), metrics.height()};
    };
}

int FittingPixelSize(int columns, int lines, int width, int height, bool bold, int ceiling) {
    // Also the answer when not even size 6 fits or the ceiling is below 6.
    int best = 6;
    for (int size = 6; size <= ceiling; ++size) {
        const QFontMetrics metrics(FixedFont(size, bold));
        // With 80 columns and an advance of 8, 640 pixels are needed, so a width of 600 ends the
        // search at the size before.
        if (columns * metrics.horizontalAdvance(QLatin1Char('M')) > width ||
            lines * metrics.height() > height) {
            break;
        }
        best = size;
    }
    return best;
}

void SetTextColours(QWidget* widget, Rgb background, Rgb text) {
    QPalette colours = widget->palette();
    // Setting the active group alone would let the colours change when the window loses focus or
    // the widget is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Colour(background));
        colours.setColor(group, QPalette::Text, Colour(text));
    }
    widget->setPalette(colours);
}

void SetTextColours(QWidget* widget, Colours colours) {
    SetTextColours(widget, colours.background, colours.text);
}

void SetLabelColours(QWidget* widget, Colours colours) {
    // Must come before the palette is read, or the copy written back below would undo the new
    // background.
    SetWindowColour(widget, colours.background);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Colour(colours.text));
    widget->setPalette(palette);
}

void SetWindowColour(QWidget* widget, Rgb background) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, Colour(background));
    widget->setPalette(colours);
    // Without this a child widget would let its parent's background show through.
    widget->setAutoFillBackground(true);
}

}  // namespace stalvo::viewer
