// The launcher's two windows on Windows: the splash shown while the main window is made, and
// the main window, whose timer starts the viewer and then ends the launcher.
#pragma once

#include <memory>
#include <string>

#include "common/win32/window.h"
#include "launcher/launcher_window.h"

namespace stalvo::launcher {

// The screen's dots per inch, which the windows are made at (the program is aware of it).
int ScreenDpi();

class TSplash final : public win32::Window {
  public:
    TSplash();
    // Shows the splash and paints it at once, before the main window is made.
    void ShowNow();
    void Hide();

  protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class TMainForm final : public win32::Window, public LauncherView {
  public:
    // Runs the creation steps (FormCreate) and starts Timer1; an error among the steps is shown
    // before this returns.
    TMainForm(LauncherCalls calls, std::string profile, bool isWin64);
    ~TMainForm() override;

    // LauncherView
    void SetCaption(const std::string& caption) override;
    void StartTimer(int intervalMs) override;
    void StopTimer() override;
    bool TimerRunning() const override { return timerRunning_; }
    void ShowError(const ErrorMessage& message) override;
    void Quit() override;

  protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    std::unique_ptr<LauncherWindow> window_;
    bool timerRunning_ = false;
};

}  // namespace stalvo::launcher
