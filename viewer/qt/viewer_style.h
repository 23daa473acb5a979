// Colours and fonts the viewer's windows share.
#pragma once

#include <QColor>
#include <QFont>

namespace stalvo::viewer {

// Qt has no desktop colour role; this is the Windows desktop colour the windows were drawn for.
inline const QColor kDesktopColour{0, 78, 152};
inline const QColor kAqua{0, 255, 255};
inline const QColor kMoneyGreen{192, 220, 192};
inline const QColor kPickerGrey{128, 128, 128};
inline const QColor kYellow{255, 255, 0};
inline const QColor kGreyText{109, 109, 109};
inline const QColor kButtonFace{240, 240, 240};

// A fixed-pitch font with the box-drawing glyphs. A generic "Monospace" may fall back to a
// proportional face, so the family is named and never substituted by style hint alone.
QFont FixedFont(int pixelSize, bool bold = false);

// The largest pixel size (at most `ceiling`) at which `columns` characters fit `width` and
// `lines` lines fit `height`.
int FittingPixelSize(int columns, int lines, int width, int height, bool bold, int ceiling);

}  // namespace stalvo::viewer
