// Fonts, colours and the screen of the viewer's Win32 windows.
#pragma once

#include <windows.h>

#include "viewer/view.h"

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

// The windows' fixed-pitch faces: the one named when it is installed, else the nearest
// fixed-pitch face that is (never a generic family, which may fall back to a proportional one).
enum class Face { kConsolas, kLucidaConsole };
// `height` is the character height in pixels; `width` the average character width (0: the
// face's own for that height).
HFONT FixedFont(Face face, int height, bool bold, int width = 0);

// The dots per inch of the screen as the program found it at its start (read on first use, so
// the program's start reads it first).
int StartDpi();

// The primary screen now.
ScreenInfo PrimaryScreen();

}  // namespace stalvo::viewer
