// A label of the viewer's windows: a caption centred both ways on its own background, in a font
// of its own; a click on it (press and release on the label) is reported.
#pragma once

#include <functional>
#include <string>

#include "common/win32/window.h"
#include "viewer/pointer.h"
#include "viewer/win32/style.h"

namespace stalvo::viewer {

class ClickLabel final : public win32::Window {
  public:
    ClickLabel(HWND parent, Rect place, const FontDesign& font, Colours colours,
               std::string caption);

    void SetCaption(std::string caption);
    // Moved to `place` in `font` (the window's dpi changed).
    void Layout(Rect place, const FontDesign& font);
    const std::string& caption() const { return caption_; }

    std::function<void()> onClick;
    Pointer pointer = Pointer::kArrow;  // over the label

  protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    std::string caption_;
    Rgb text_;
    Font font_;
    Brush background_;
    ClickRule click_;
};

}  // namespace stalvo::viewer
