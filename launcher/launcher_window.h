// The launcher's main window `MainForm` without a toolkit: its creation handler and its
// timer's ticks (main_form_logic.h) with the window's part around them, written once against
// LauncherView. A shell implements LauncherView over its window and timer and calls
//
//   window created   -> FormCreate()   (the timer starts after the creation steps)
//   each timer tick  -> Timer1Timer()
//
// An error of either ends that handler's steps and goes to the standard error box; the timer
// waits while the box is open, so that the box stays until it is read and no tick runs inside
// the error of another. No handler throws.
#pragma once

#include <string>

#include "common/error_message.h"
#include "launcher/main_form_logic.h"

namespace stalvo::launcher {

inline constexpr int kLauncherLeft = 640;
inline constexpr int kLauncherTop = 240;
inline constexpr int kLauncherOuterWidth = 336;
inline constexpr int kLauncherOuterHeight = 278;
inline constexpr int kSplashLeft = 720;
inline constexpr char kSplashCaption[] = "    initializing...";

class LauncherView {
  public:
    virtual ~LauncherView() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void StartTimer(int intervalMs) = 0;
    virtual void StopTimer() = 0;
    virtual bool TimerRunning() const = 0;
    // The standard error box, owned by the launcher's window; returns once it is closed.
    virtual void ShowError(const ErrorMessage& message) = 0;
    // Ends the message loop: the launcher exits.
    virtual void Quit() = 0;
};

class LauncherWindow {
  public:
    // `calls.setCaption` is replaced by the view's.
    LauncherWindow(LauncherView& view, LauncherCalls calls, std::string profile, bool isWin64);

    void FormCreate();
    void Timer1Timer();

    const MainFormLogic& logic() const { return logic_; }

  private:
    void ShowError(const std::exception& error);

    LauncherView& view_;
    MainFormLogic logic_;
};

}  // namespace stalvo::launcher
