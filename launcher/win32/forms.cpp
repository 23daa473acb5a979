#include "launcher/win32/forms.h"

#include <exception>
#include <utility>

#include "common/win32/message_box.h"

namespace stalvo::launcher {

namespace {

// As designed: screen places and outer sizes.
constexpr win32::WindowPlace kSplashPlace{720, 240, 336, 278};
constexpr win32::WindowPlace kMainFormPlace{640, 240, 336, 278};
constexpr UINT_PTR kTimer1 = 1;

}  // namespace

TSplash::TSplash() {
    Create("TSplash", WS_OVERLAPPEDWINDOW, 0, kSplashPlace);
    ::SetWindowTextA(handle(), "    initializing...");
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
    calls.setCaption = [this](const std::string& caption) {
        ::SetWindowTextA(handle(), caption.c_str());
    };
    logic_ = std::make_unique<MainFormLogic>(std::move(calls), std::move(profile), isWin64);
    FormCreate();
    StartTimer1();
}

TMainForm::~TMainForm() {
    StopTimer1();
}

void TMainForm::FormCreate() {
    try {
        logic_->FormCreate();
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

void TMainForm::Timer1Timer() {
    try {
        if (logic_->Timer1Timer() == MainFormLogic::Tick::kEnd) {
            StopTimer1();
            ::PostQuitMessage(0);
        }
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

// The box runs a message loop of its own: the timer waits while it is open, so the box stays
// until it is read and closed, and no tick runs inside the error of another.
void TMainForm::ShowError(const std::exception& error) {
    const bool running = timerRunning_;
    StopTimer1();
    win32::ShowStandardMessage(handle(), win32::MessageKind::kError, win32::ErrorText(error));
    if (running) {
        StartTimer1();
    }
}

void TMainForm::StartTimer1() {
    timerRunning_ = ::SetTimer(handle(), kTimer1, kTimerIntervalMs, nullptr) != 0;
}

void TMainForm::StopTimer1() {
    if (timerRunning_) {
        ::KillTimer(handle(), kTimer1);
        timerRunning_ = false;
    }
}

LRESULT TMainForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam == kTimer1 && timerRunning_) {
                Timer1Timer();
            }
            return 0;
        case WM_CLOSE:
            ::PostQuitMessage(0);
            return 0;
        default:
            return Default(message, wParam, lParam);
    }
}

}  // namespace stalvo::launcher
