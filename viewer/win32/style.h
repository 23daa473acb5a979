// Fonts and colours of the viewer's Win32 windows.
#pragma once

#include <windows.h>

#include "viewer/design.h"

namespace stalvo::viewer {

inline COLORREF Colour(Rgb rgb) {
    return RGB(rgb.red, rgb.green, rgb.blue);
}

// A GDI object of ours, deleted with the holder.
template <typename Handle>
class GdiObject {
  public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    ~GdiObject() { Reset(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject& operator=(Handle handle) {
        Reset();
        handle_ = handle;
        return *this;
    }
    Handle get() const { return handle_; }

  private:
    void Reset() {
        if (handle_ != nullptr) {
            ::DeleteObject(handle_);
        }
        handle_ = nullptr;
    }
    Handle handle_ = nullptr;
};
using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Pen = GdiObject<HPEN>;

// The font a design names: for a fixed-pitch face the one named when it is installed, else the
// nearest fixed-pitch face that is (never a generic family, which may fall back to a
// proportional one). `width` is the average character width (0: the face's own).
HFONT FontOf(const FontDesign& font, int width = 0);

// One character of `font` on the screen: the advance of 'M' (as the Qt shell measures) and the
// font's height.
Size CharacterSize(HFONT font);

// How the fonts `font` names measure at each height: one character's width and height.
MeasureFont MeasureOf(const FontDesign& font);

// WM_SETFONT without redrawing.
inline void SetFont(HWND control, HFONT font) {
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

}  // namespace stalvo::viewer
