/*
 * Makes GDI fonts from font designs and measures their characters on the screen or on a given
 * device. A face other than the dialog one is resolved to the first of its families that the
 * system has. MeasureOf joins the two halves: it makes a font at each height asked for, measures
 * it and drops it.
 */
#include "viewer/win32/style.h"

#include <string>

namespace stalvo::viewer {

namespace {

int CALLBACK NoteFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration; one match is enough.
    return 0;
}

bool Installed(const char* family) {
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // Cuts a name to 31 characters and a null, the most the field holds.
    lstrcpynA(wanted.lfFaceName, family, LF_FACESIZE);
    bool found = false;
    const HDC screen = ::GetDC(nullptr);
    ::EnumFontFamiliesExA(screen, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, screen);
    return found;
}

std::string FamilyOf(Face face) {
    const std::span<const std::string_view> families = FamiliesOf(face);
    for (const std::string_view family : families) {
        if (Installed(std::string(family).c_str())) {
            return std::string(family);
        }
    }
    // With none installed the first name is used anyway, and GDI picks a substitute. The list must
    // not be empty.
    return std::string(families.front());
}

}  // namespace

HFONT FontOf(const FontDesign& font) {
    const int weight = font.bold ? FW_BOLD : FW_NORMAL;
    if (font.face == Face::kDialog) {
        return ::CreateFontA(-font.height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, "MS Shell Dlg");
    }
    // The negative height asks for the character height without internal leading, so the tmHeight
    // measured later can be larger than font.height.
    return ::CreateFontA(-font.height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                         FIXED_PITCH | FF_MODERN, FamilyOf(font.face).c_str());
}

Size CharacterSize(HFONT font, HDC target) {
    // A context taken here is released below; the caller's own is only given its former font back.
    const HDC on = target != nullptr ? target : ::GetDC(nullptr);
    const HGDIOBJ before = ::SelectObject(on, font);
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(on, &metrics);
    SIZE m{};
    ::GetTextExtentPoint32A(on, "M", 1, &m);
    ::SelectObject(on, before);
    if (target == nullptr) {
        ::ReleaseDC(nullptr, on);
    }
    return {static_cast<int>(m.cx), metrics.tmHeight};
}

MeasureFont MeasureOf(const FontDesign& font, HDC target) {
    // The design is copied but a given context is not, so that context must outlive the returned
    // function.
    return [font, target](int height) {
        FontDesign probe = font;
        probe.height = height;
        const Font made(FontOf(probe));
        return CharacterSize(made.get(), target);
    };
}

}  // namespace stalvo::viewer
