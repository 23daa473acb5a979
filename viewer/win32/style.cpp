#include "viewer/win32/style.h"

namespace stalvo::viewer {

namespace {

int CALLBACK NoteFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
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
    return named;
}

}  // namespace

HFONT FontOf(const FontDesign& font, int width) {
    const int weight = font.bold ? FW_BOLD : FW_NORMAL;
    if (font.face == Face::kDialog) {
        return ::CreateFontA(-font.height, width, 0, 0, weight, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Shell Dlg");
    }
    return ::CreateFontA(-font.height, width, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                         FIXED_PITCH | FF_MODERN, FamilyOf(font.face));
}

Size CharacterSize(HFONT font) {
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ before = ::SelectObject(screen, font);
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(screen, &metrics);
    SIZE m{};
    ::GetTextExtentPoint32A(screen, "M", 1, &m);
    ::SelectObject(screen, before);
    ::ReleaseDC(nullptr, screen);
    return {static_cast<int>(m.cx), metrics.tmHeight};
}

MeasureFont MeasureOf(const FontDesign& font) {
    return [font](int height) {
        FontDesign probe = font;
        probe.height = height;
        const Font made(FontOf(probe));
        return CharacterSize(made.get());
    };
}

}  // namespace stalvo::viewer
