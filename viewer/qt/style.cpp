/*
 * Turns the design's font and colour records into Qt fonts and palettes. MeasureOf measures
 * through FontOf, so sizes are worked out in the same font that FontOf gives the widgets. The
 * colour setters copy the widget's palette, change a few roles and set it back, which leaves the
 * other roles alone.
 */
#include "viewer/qt/style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

namespace stalvo::viewer {

namespace {

// With none of the families installed the first name is returned anyway, and Qt substitutes by the
// hints FontOf sets; the list must not be empty.
QString FamilyOf(Face face) {
    const std::span<const std::string_view> families = FamiliesOf(face);
    for (const std::string_view family : families) {
        const QString name =
            QString::fromLatin1(family.data(), static_cast<qsizetype>(family.size()));
        if (QFontDatabase::hasFamily(name)) {
            return name;
        }
    }
    return QString::fromLatin1(families.front().data(),
                               static_cast<qsizetype>(families.front().size()));
}

}  // namespace

QFont FontOf(const FontDesign& design) {
    QFont font = QApplication::font();
    if (design.face != Face::kDialog) {
        font = QFont(FamilyOf(design.face));
        font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
        font.setFixedPitch(true);
        font.setKerning(false);
    }
    font.setPixelSize(design.height);
    font.setBold(design.bold);
    return font;
}

MeasureFont MeasureOf(const FontDesign& font) {
    // Captured by value, since the returned function may outlive the reference. The width of M
    // stands for every character only in a fixed-pitch face.
    return [font](int height) {
        FontDesign probe = font;
        probe.height = height;
        const QFontMetrics metrics(FontOf(probe));
        return Size{metrics.horizontalAdvance(QLatin1Char('M')), metrics.height()};
    };
}

void SetTextColours(QWidget* widget, Rgb background, Rgb text) {
    QPalette colours = widget->palette();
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
    // The palette is read after this call; a copy taken earlier would put the old background back.
    SetWindowColour(widget, colours.background);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Colour(colours.text));
    widget->setPalette(palette);
}

void SetWindowColour(QWidget* widget, Rgb background) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, Colour(background));
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

}  // namespace stalvo::viewer
