// Fonts and colours of the viewer's Win32 windows.
#pragma once

#include <windows.h>

#include "viewer/design.h"

namespace stalvo::viewer {

inline COLORREF Colour(Rgb rgb) {
    return RGB(rgb.red, rgb.green, rgb.blue);
}

// The answer to a control's WM_CTLCOLOR* message: `colours` set on its device context
// `target`, and `ground`, the brush of their background, returned.
inline LRESULT ControlColours(HDC target, const Colours& colours, HBRUSH ground) {
    ::SetTextColor(target, Colour(colours.text));
    ::SetBkColor(target, Colour(colours.background));
    return reinterpret_cast<LRESULT>(ground);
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

// The font a design names: for a fixed-pitch face the first of its families (FamiliesOf) that
// is installed, at the face's own width.
HFONT FontOf(const FontDesign& font);

// One character of `font` on `target` (null: the screen): the advance of 'M', as the Qt shell
// measures, and the font's height. The one character size every rule of the windows is fed.
Size CharacterSize(HFONT font, HDC target = nullptr);

// How the fonts `font` names measure at each height on `target` (null: the screen): one
// character's width and height.
MeasureFont MeasureOf(const FontDesign& font, HDC target = nullptr);

// The system's cursor for a pointer of the design.
inline HCURSOR CursorOf(Pointer pointer) {
    const auto* name = pointer == Pointer::kHand      ? IDC_HAND
                       : pointer == Pointer::kNoEntry ? IDC_NO
                                                      : IDC_ARROW;
    return ::LoadCursor(nullptr, name);
}

// WM_SETCURSOR over the client area of a control that shows `pointer`: sets it, true; false
// elsewhere (the frame: the system's own).
inline bool SetPointer(LPARAM hit, Pointer pointer) {
    if (LOWORD(hit) != HTCLIENT) {
        return false;
    }
    ::SetCursor(CursorOf(pointer));
    return true;
}

// WM_SETFONT without redrawing.
inline void SetFont(HWND control, HFONT font) {
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

}  // namespace stalvo::viewer
