/*
 * Makes the splash and the main window as Win32 windows and lends the main window's timer, caption
 * and error box to the launcher's logic. Handle passes timer messages to the LauncherWindow that
 * TMainForm owns, which calls back through the view methods. Both directions share timerRunning_:
 * StartTimer and StopTimer set it, and Handle and the logic read it.
 */
#include "launcher/win32/forms.h"

#include <utility>

#include "common/win32/message_box.h"

namespace stalvo::launcher {

namespace {

// As designed: screen places and outer sizes.
constexpr win32::WindowPlace kSplashPlace{kSplashLeft, kLauncherTop, kLauncherOuterWidth,
                                          kLauncherOuterHeight};
constexpr win32::WindowPlace kMainFormPlace{kLauncherLeft, kLauncherTop, kLauncherOuterWidth,
                                            kLauncherOuterHeight};
constexpr UINT_PTR kTimer1 = 1;

}  // namespace

TSplash::TSplash() {
    Create("TSplash", WS_OVERLAPPEDWINDOW, 0, kSplashPlace);
    ::SetWindowTextA(handle(), kSplashCaption);
}

void TSplash::ShowNow() {
    ::ShowWindow(handle(), SW_SHOWNORMAL);
    ::UpdateWindow(handle());
}

void TSplash::Hide() {
    ::ShowWindow(handle(), SW_HIDE);
}

TMainForm::TMainForm(LauncherCalls calls, std::string profile, bool isWin64) {
    Create("TMainForm", WS_OVERLAPPEDWINDOW, 0, kMainFormPlace);
    // Messages may arrive while Create runs; timerRunning_ is still false then, so Handle does not
    // reach for the unset window_.
    window_ =
        std::make_unique<LauncherWindow>(*this, std::move(calls), std::move(profile), isWin64);
    window_->FormCreate();
}

TMainForm::~TMainForm() {
    StopTimer();
}

void TMainForm::SetCaption(const std::string& caption) {
    ::SetWindowTextA(handle(), caption.c_str());
}

void TMainForm::StartTimer(int intervalMs) {
    timerRunning_ = ::SetTimer(handle(), kTimer1, static_cast<UINT>(intervalMs), nullptr) != 0;
}

void TMainForm::StopTimer() {
    if (timerRunning_) {
        ::KillTimer(handle(), kTimer1);
        timerRunning_ = false;
    }
}

void TMainForm::ShowError(const ErrorMessage& message) {
    win32::ShowErrorBox(handle(), message);
}

void TMainForm::Quit() {
    ::PostQuitMessage(0);
}

LRESULT TMainForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            // KillTimer leaves a WM_TIMER that is already queued, so the flag drops a late one
            // here.
            if (wParam == kTimer1 && timerRunning_) {
                window_->Timer1Timer();
            }
            return 0;
        case WM_CLOSE:
            // Closing ends the message loop; the message does not go on to Default.
            Quit();
            return 0;
        default:
            return Default(message, wParam, lParam);
    }
}

}  // namespace stalvo::launcher
