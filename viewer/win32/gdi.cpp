/*
 * Makes fixed-pitch fonts and reads the primary screen's size and resolution. FixedFont takes its
 * face name from FamilyOf, which tries candidates in order through Installed. PrimaryScreen reads
 * the sizes afresh on every call but takes its dpi from StartDpi, which keeps the value of its
 * first call.
 */
#include "viewer/win32/gdi.h"

#include <string>

namespace stalvo::viewer {

namespace {

int CALLBACK NoteFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration: one match is enough.
    return 0;
}

bool Installed(const char* family) {
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, family, LF_FACESIZE);
    bool found = false;
    const HDC screen = ::GetDC(nullptr);
    ::EnumFontFamiliesExA(screen, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, screen);
    return found;
}

const char* FamilyOf(Face face) {
    const char* named = face == Face::kConsolas ? "Consolas" : "Lucida Console";
    for (const char* family : {named, "DejaVu Sans Mono", "Liberation Mono", "Courier New"}) {
        if (Installed(family)) {
            return family;
        }
    }
    // With no candidate installed the asked name goes to CreateFontA, and GDI picks a substitute.
    return named;
}

}  // namespace

HFONT FixedFont(Face face, int height, bool bold, int width) {
    // A negative height means the character height; a positive one would mean the cell height,
    // internal leading included.
    return ::CreateFontA(-height, width, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                         DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                         FIXED_PITCH | FF_MODERN, FamilyOf(face));
}

int StartDpi() {
    static const int dpi = [] {
        const HDC screen = ::GetDC(nullptr);
        const int value = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
        return value;
    }();
    return dpi;
}

ScreenInfo PrimaryScreen() {
    ScreenInfo screen;
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    screen.bounds = {0, 0, width, height};
    screen.pixels = {width, height};
    RECT area{0, 0, width, height};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // RECT holds edges, Rect sizes: left 60 and right 1920 give a width of 1860.
    screen.workArea = {area.left, area.top, area.right - area.left, area.bottom - area.top};
    screen.dpi = StartDpi();
    return screen;
}

}  // namespace stalvo::viewer
