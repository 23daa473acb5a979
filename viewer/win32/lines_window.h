// The chart window (F3) and the records window (F4): the logic's lines (code page 437) in a
// fixed-pitch font beside the main window, one of them marked, each built from its design
// (design.h). Their keys are taken before dispatch (TMainForm::WindowKey) and go to the key
// table, which takes them all; the window keeps no rule of its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "viewer/design.h"
#include "viewer/win32/style.h"
#include "viewer/win32/window.h"

namespace stalvo::viewer {

class LinesWindow final : public Win32View<LinesView> {
  public:
    // Its design at a dpi: ChartDesignAt or RecordsDesignAt.
    using DesignAt = LinesWindowDesign (*)(int dpi);
    LinesWindow(HWND owner, DesignAt designAt);
    HWND list() const { return list_; }
    // Laid out at `dpi`: its design, font and size at it, where it stands (a dpi change of its
    // own, or of the main window while it is hidden).
    void Rescale(int dpi) override;

    // LinesView
    bool IsOpen() const override { return IsWindowOpen(); }
    void Open(Rect frame) override;
    void SetLines(const std::vector<std::string>& lines, int selected) override;
    void Close() override;

    // A mouse button went down over line `line` of the list (-1: below the last); the list's
    // own selection by the mouse never runs.
    std::function<void(int line)> onLinePress;

  protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    static LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR self);

    DesignAt designAt_;
    LinesWindowDesign design_;
    HWND list_ = nullptr;
    Font font_;
    Brush background_;
};

}  // namespace stalvo::viewer
