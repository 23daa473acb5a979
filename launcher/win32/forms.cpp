/*
 * Puts the launcher's splash and main window on Win32 windows placed for the screen's dpi.
 * TMainForm is the view of the LauncherWindow it owns: WM_TIMER goes in through Handle to
 * Timer1Timer, and the answers come back as StartTimer, StopTimer, ShowError or Quit.
 * timerRunning_ ties the two directions together.
 */
#include "launcher/win32/forms.h"

#include <utility>

#include "common/program_texts.h"
#include "common/win32/message_box.h"

namespace stalvo::launcher {

namespace {

constexpr UINT_PTR kTimer1 = 1;

// As designed at the screen's dpi: screen places and outer sizes.
win32::WindowPlace SplashPlace() {
    const LauncherDesign design = LauncherDesignAt(ScreenDpi());
    return {design.splashLeft, design.top, design.outerWidth, design.outerHeight};
}

// At 120 dpi the left edge 640 becomes 800, and the height 278 becomes 348, rounded up from 347.5.
win32::WindowPlace MainFormPlace() {
    const LauncherDesign design = LauncherDesignAt(ScreenDpi());
    return {design.left, design.top, design.outerWidth, design.outerHeight};
}

// WM_DPICHANGED: the window goes where the system suggests (its lParam's rectangle); it has no
// controls of its own to lay out again.
LRESULT TakeSuggestedFrame(HWND window, LPARAM lParam) {
    const RECT& frame = *reinterpret_cast<const RECT*>(lParam);
    ::SetWindowPos(window, nullptr, frame.left, frame.top, frame.right - frame.left,
                   frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

}  // namespace

int ScreenDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // Scaling by 0 would give windows without size, so an unusable reading falls back to the
    // design's own dpi.
    return dpi > 0 ? dpi : kLauncherDesignDpi;
}

TSplash::TSplash() {
    Create("TSplash", WS_OVERLAPPEDWINDOW, 0, SplashPlace());
    ::SetWindowTextA(handle(), kSplashCaption);
}

// UpdateWindow has the splash painted directly, as RunLauncherStart enters the message loop only
// after hiding it again.
void TSplash::ShowNow() {
    ::ShowWindow(handle(), SW_SHOWNORMAL);
    ::UpdateWindow(handle());
}

void TSplash::Hide() {
    ::ShowWindow(handle(), SW_HIDE);
}

LRESULT TSplash::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DPICHANGED) {
        return TakeSuggestedFrame(handle(), lParam);
    }
    return Default(message, wParam, lParam);
}

TMainForm::TMainForm(LauncherCalls calls, std::string profile, bool isWin64) {
    Create("TMainForm", WS_OVERLAPPEDWINDOW, 0, MainFormPlace());
    window_ =
        std::make_unique<LauncherWindow>(*this, std::move(calls), std::move(profile), isWin64);
    // Called once window_ is set and the handle exists, since the steps call back into this view
    // for the caption, the timer and error boxes.
    window_->FormCreate();
}

TMainForm::~TMainForm() {
    StopTimer();
}

void TMainForm::SetCaption(const std::string& caption) {
    ::SetWindowTextA(handle(), caption.c_str());
}

void TMainForm::StartTimer(int intervalMs) {
    // SetTimer returns 0 on failure, so the flag is true only while a timer exists;
    // LauncherWindow::ShowError reads it to decide whether to restart the timer.
    timerRunning_ = ::SetTimer(handle(), kTimer1, static_cast<UINT>(intervalMs), nullptr) != 0;
}

void TMainForm::StopTimer() {
    if (timerRunning_) {
        ::KillTimer(handle(), kTimer1);
        timerRunning_ = false;
    }
}

void TMainForm::ShowError(const ErrorMessage& message) {
    win32::ShowErrorBox(handle(), kLauncherName, message);
}

void TMainForm::Quit() {
    ::PostQuitMessage(0);
}

LRESULT TMainForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            // KillTimer leaves a WM_TIMER already queued, so the flag drops a late tick after
            // StopTimer.
            if (wParam == kTimer1 && timerRunning_) {
                window_->Timer1Timer();
            }
            return 0;
        case WM_DPICHANGED:
            return TakeSuggestedFrame(handle(), lParam);
        // Ends the message loop as the timeline's last tick does, where Windows' default handling
        // would destroy the window.
        case WM_CLOSE:
            Quit();
            return 0;
        default:
            return Default(message, wParam, lParam);
    }
}

}  // namespace stalvo::launcher
