/*
 * Measures the primary screen and turns outer window sizes into client sizes, borrowing the
 * owner's frame while a widget reports none of its own.
 */
#include "viewer/qt/window.h"

#include <algorithm>
#include <cmath>

#include "viewer/design.h"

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
    // Computed on the first call and kept, while the bounds below are read anew each time. A
    // logical 96 at a ratio of 1.5 gives 144.
    static const int startDpi =
        screen == nullptr ? 96
                          : Rounded(screen->logicalDotsPerInchY() * screen->devicePixelRatio());
    ScreenInfo info;
    info.dpi = startDpi;
    info.layoutDpi = kDesignDpi;
    if (screen != nullptr) {
        const double ratio = screen->devicePixelRatio();
        info.bounds = ToRect(screen->geometry());
        info.workArea = ToRect(screen->availableGeometry());
        // Qt's geometry is in device-independent units: 1280 at a ratio of 1.5 is 1920 pixels.
        info.pixels = {Rounded(screen->geometry().width() * ratio),
                       Rounded(screen->geometry().height() * ratio)};
    }
    return info;
}

QSize FrameRoomOf(const QWidget& widget) {
    const QSize own = widget.frameGeometry().size() - widget.size();
    const QWidget* owner = widget.parentWidget();
    if (!own.isNull() || owner == nullptr) {
        return own;
    }
    return owner->window()->frameGeometry().size() - owner->window()->size();
}

QSize ClientSizeFor(const QWidget& widget, Size frame) {
    const QSize border = FrameRoomOf(widget);
    // At least 1 by 1, even when the asked frame is smaller than the border.
    return QSize(std::max(1, frame.width - border.width()),
                 std::max(1, frame.height - border.height()));
}

}  // namespace stalvo::viewer
