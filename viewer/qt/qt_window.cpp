/*
 * Describes the primary screen in the viewer's own types, falling back to default values where
 * there is no screen.
 */
#include "viewer/qt/qt_window.h"

#include <cmath>

namespace stalvo::viewer {
namespace {

int Rounded(double value) {
    return static_cast<int>(std::lround(value));
}

Rect ToRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

ScreenInfo PrimaryScreenInfo() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Computed on the first call and kept for the process; 96 at ratio 1.5 gives 144.
    static const int startDpi =
        screen == nullptr ? 96
                          : Rounded(screen->logicalDotsPerInchY() * screen->devicePixelRatio());
    ScreenInfo info;
    info.dpi = startDpi;
    if (screen != nullptr) {
        const double ratio = screen->devicePixelRatio();
        info.bounds = ToRect(screen->geometry());
        info.workArea = ToRect(screen->availableGeometry());
        // Qt's geometry is in scaled units: 1280 wide at ratio 1.5 is 1920 pixels.
        info.pixels = {Rounded(screen->geometry().width() * ratio),
                       Rounded(screen->geometry().height() * ratio)};
    }
    return info;
}

}  // namespace stalvo::viewer
