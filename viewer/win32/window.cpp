/*
 * Reads the primary screen's measures: the dpi once for the whole run, the size and work area
 * afresh on each call.
 */
#include "viewer/win32/window.h"

namespace stalvo::viewer {

int StartDpi() {
    static const int dpi = [] {
        const HDC screen = ::GetDC(nullptr);
        const int value = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
        return value;
    }();
    return dpi;
}

ScreenInfo PrimaryScreen(int dpi) {
    ScreenInfo screen;
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    screen.bounds = {0, 0, width, height};
    screen.pixels = {width, height};
    // Starts as the whole screen, which stays the answer if the call fails; a 40-pixel taskbar
    // below 1920x1080 leaves {0, 0, 1920, 1040}.
    RECT area{0, 0, width, height};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    screen.workArea = {area.left, area.top, area.right - area.left, area.bottom - area.top};
    screen.dpi = dpi;
    screen.layoutDpi = dpi;
    return screen;
}

}  // namespace stalvo::viewer
