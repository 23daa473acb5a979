// The part of every view that is the window itself (viewer/view.h's WindowView) for a Win32
// window: position, outer size, the primary screen and the showing of a window that stands
// beside the main window; and the modal showing and closing of the windows shown only modally
// (ModalView).
#pragma once

#include <windows.h>

#include "common/win32/window.h"
#include "viewer/view.h"

namespace stalvo::viewer {

// The dots per inch of the screen as the program found it at its start (read on first use, so
// the program's start reads it first). The windows are laid out at it.
int StartDpi();

// The primary screen now; its dpi and the layout's are `dpi` (a window's own, see Win32View).
ScreenInfo PrimaryScreen(int dpi = StartDpi());

// WM_DPICHANGED: the window's new dpi (its wParam's, the same across and down), and the window
// put where Windows suggests for it (its lParam's rectangle).
inline int DpiOf(WPARAM wParam) {
    return HIWORD(wParam);
}
inline void TakeSuggestedFrame(HWND window, LPARAM lParam) {
    const RECT& frame = *reinterpret_cast<const RECT*>(lParam);
    ::SetWindowPos(window, nullptr, frame.left, frame.top, frame.right - frame.left,
                   frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Answers WM_PAINT of `window`: `paint` draws on its device context between BeginPaint and
// EndPaint.
template <typename Paint>
LRESULT PaintNow(HWND window, Paint&& paint) {
    PAINTSTRUCT painting{};
    const HDC target = ::BeginPaint(window, &painting);
    paint(target);
    ::EndPaint(window, &painting);
    return 0;
}

// Sent by the main window to the hidden windows it owns when its dpi changed (wParam: the new
// one): a window it shows next shows at its dpi.
inline constexpr UINT kFollowDpiMessage = WM_APP + 23;

template <class View>
class Win32View : public win32::Window, public View {
  public:
    Point Position() const override {
        RECT frame{};
        ::GetWindowRect(handle(), &frame);
        return {frame.left, frame.top};
    }
    Size OuterSize() const override {
        RECT frame{};
        ::GetWindowRect(handle(), &frame);
        return {frame.right - frame.left, frame.bottom - frame.top};
    }
    void MoveTo(Point where) override {
        ::SetWindowPos(handle(), nullptr, where.x, where.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The screen, at the dpi the window is laid out at now.
    ScreenInfo Screen() const override { return PrimaryScreen(dpi_); }
    int dpi() const { return dpi_; }

    // A window beside the main window: open until the user closes it (which hides it).
    bool IsWindowOpen() const { return ::IsWindowVisible(handle()) != FALSE; }
    void OpenAt(Rect frame) {
        ::SetWindowPos(handle(), HWND_TOP, frame.left, frame.top, frame.width, frame.height,
                       SWP_SHOWWINDOW);
        ::SetForegroundWindow(handle());
    }

  protected:
    // Its windows are laid out at `dpi` from now on (a WM_DPICHANGED answered).
    void SetDpi(int dpi) { dpi_ = dpi; }
    // Lays the window out at `dpi`, where it stands; a window with nothing of its own to lay out
    // only takes the dpi.
    virtual void Rescale(int dpi) { SetDpi(dpi); }

    // A dpi change lays the window out again. Its close button does what the window says (a
    // window that says nothing stays: none is ever destroyed before the program ends).
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) {
            return 0;
        }
        if (message == WM_DPICHANGED) {
            Rescale(DpiOf(wParam));
            TakeSuggestedFrame(handle(), lParam);
            return 0;
        }
        if (message == kFollowDpiMessage) {
            Rescale(static_cast<int>(wParam));
            return 0;
        }
        return Default(message, wParam, lParam);
    }

  private:
    int dpi_ = StartDpi();
};

// A window shown only modally (viewer/view.h's ModalView): its own message loop while the main
// window waits; its close button hides it and the window lives on.
template <class View>
class Win32ModalView : public Win32View<View> {
  public:
    // A nested message loop while the owner (the main window) waits, disabled.
    void ShowModal() override {
        const HWND owner = ::GetWindow(this->handle(), GW_OWNER);
        if (owner != nullptr) {
            ::EnableWindow(owner, FALSE);
        }
        closed_ = false;
        ::ShowWindow(this->handle(), SW_SHOW);
        ::SetForegroundWindow(this->handle());
        Shown();
        MSG message{};
        bool quit = false;
        while (!closed_) {
            if (::GetMessageA(&message, nullptr, 0, 0) <= 0) {
                quit = true;
                break;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
        // The owner is enabled before this one hides, so that it is the one activated next.
        if (owner != nullptr) {
            ::EnableWindow(owner, TRUE);
        }
        ::ShowWindow(this->handle(), SW_HIDE);
        if (owner != nullptr) {
            ::SetActiveWindow(owner);
        }
        if (quit) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
        }
    }
    void Close() override {
        closed_ = true;
        ::PostMessageA(this->handle(), WM_NULL, 0, 0);
    }

  protected:
    // The window is on screen, its loop not yet running.
    virtual void Shown() {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) {
            Close();
            return 0;
        }
        return Win32View<View>::Handle(message, wParam, lParam);
    }

  private:
    bool closed_ = true;
};

}  // namespace stalvo::viewer
