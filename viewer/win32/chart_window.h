// The chart window (F3) and, through the same list of lines, the records window (F4): the
// logic's lines (code page 437) in a fixed-pitch font beside the main window, one of them
// marked. Their keys are taken before dispatch (MainFormExtras::WindowKey) and go to the logic;
// the window keeps no rule of its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/win32/window.h"
#include "viewer/win32/style.h"

namespace stalvo::viewer {

class LinesWindow : public win32::Window {
  public:
    LinesWindow(HWND owner, const char* className, const char* title, int lines);

    // Shows `lines` (code page 437) with line `selected` marked (-1: none); brings the window
    // up when it was hidden, and to the front with the keyboard with `activate`.
    void ShowLines(const std::vector<std::string>& lines, int selected, bool activate);
    void Hide();
    bool shown() const;
    HWND list() const { return list_; }
    // Told when the window is closed by its close button.
    void SetClosedHandler(std::function<void()> handler) { onClosed_ = std::move(handler); }

  protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    HWND list_ = nullptr;
    Font font_;
    Brush background_;
    std::function<void()> onClosed_;
};

class ChartWindow final : public LinesWindow {
  public:
    explicit ChartWindow(HWND owner);
};

}  // namespace stalvo::viewer
