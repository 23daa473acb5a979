// The legend window (F1): the legend's text in a fixed-pitch font, read only, filling the
// window. It is owned by the main window and stays open beside it.
#pragma once

#include <string>

#include "viewer/win32/style.h"
#include "viewer/win32/window.h"

namespace stalvo::viewer {

class LegendWindow final : public Win32View<LegendView> {
  public:
    explicit LegendWindow(HWND owner);
    HWND textBox() const { return text_; }
    // Laid out at `dpi`: its design, font and size at it, where it stands (a dpi change of its
    // own, or of the main window while it is hidden).
    void Rescale(int dpi) override;

    // LegendView
    bool IsOpen() const override { return IsWindowOpen(); }
    void Open(Rect frame) override { OpenAt(frame); }
    void SetText(const std::string& utf8) override;

  protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    LegendDesign design_;
    HWND text_ = nullptr;
    Font font_;
    Brush background_;
};

}  // namespace stalvo::viewer
