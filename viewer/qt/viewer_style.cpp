/*
 * Builds the named fixed-pitch font and, by measuring it at growing sizes, finds the largest one
 * whose grid of characters fits a given area.
 */
#include "viewer/qt/viewer_style.h"

#include <QFontMetrics>

namespace stalvo::viewer {

QFont FixedFont(int pixelSize, bool bold) {
#ifdef _WIN32
    QFont font(QStringLiteral("Consolas"));
#else
    QFont font(QStringLiteral("DejaVu Sans Mono"));
#endif
    font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    font.setFixedPitch(true);
    font.setKerning(false);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

int FittingPixelSize(int columns, int lines, int width, int height, bool bold, int ceiling) {
    // Also the answer when even size 6 does not fit or `ceiling` is lower, so a caller may get
    // text larger than its area.
    int best = 6;
    for (int size = 6; size <= ceiling; ++size) {
        const QFontMetrics metrics(FixedFont(size, bold));
        // The box glyphs are the widest the pane shows; a fixed-pitch face gives all the same.
        const int columnWidth = metrics.horizontalAdvance(QChar(0x2500));
        if (columns * columnWidth > width || lines * metrics.height() > height) {
            break;
        }
        best = size;
    }
    return best;
}

}  // namespace stalvo::viewer
