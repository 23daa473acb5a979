// Every call between the launcher's logic and a shell (launcher/qt, launcher/win32): the start
// in its order, and the main window around the timeline (launcher_timeline.h). A shell
// implements LauncherStart and LauncherView, runs RunLauncherStart() from its main(), and turns
// its window's events into calls of LauncherWindow:
//
//   window created   -> FormCreate()   (the timer starts after the creation steps)
//   each timer tick  -> Timer1Timer()
//
// An error of either ends that handler's steps and goes to the standard error box; the timer
// waits while the box is open, so that the box stays until it is read and no tick runs inside
// the error of another. No handler throws.
#pragma once

#include <exception>
#include <string>

#include "common/error_message.h"
#include "common/program_texts.h"
#include "launcher/launcher_timeline.h"

namespace stalvo::launcher {

inline constexpr int kLauncherLeft = 640;
inline constexpr int kLauncherTop = 240;
inline constexpr int kLauncherOuterWidth = 336;
inline constexpr int kLauncherOuterHeight = 278;
inline constexpr int kSplashLeft = 720;

// Where the launcher's windows stand and how large they are (frame included) at `dpi`: the
// places above, designed at 96 dpi, scaled to the nearest pixel (a toolkit that scales on its
// own passes 96).
struct LauncherDesign {
    int left = 0;  // the main window's
    int top = 0;   // both windows'
    int outerWidth = 0;
    int outerHeight = 0;
    int splashLeft = 0;
    bool operator==(const LauncherDesign&) const = default;
};
inline constexpr int kLauncherDesignDpi = 96;
LauncherDesign LauncherDesignAt(int dpi);

// The launcher's main window, as the logic sees it.
class LauncherView {
  public:
    virtual ~LauncherView() = default;
    virtual void SetCaption(const std::string& caption) = 0;  // the window's title
    virtual void StartTimer(int intervalMs) = 0;              // Timer1, ticking every interval
    virtual void StopTimer() = 0;                             // Timer1 stopped
    virtual bool TimerRunning() const = 0;                    // whether Timer1 ticks
    // The standard error box, owned by the launcher's window; returns once it is closed.
    virtual void ShowError(const ErrorMessage& message) = 0;
    virtual void Quit() = 0;  // ends the message loop: the launcher exits
};

// What a shell does at start; RunLauncherStart() calls it in order.
class LauncherStart {
  public:
    virtual ~LauncherStart() = default;
    // Takes the named lock, waiting up to `waitMs`, in the profile's folder `profileFolder`
    // too (see platform::AcquireInstanceLock); false when another launcher holds it, or when
    // no lock can be set up at all (`unavailable` then says why).
    virtual bool TakeInstanceLock(const std::string& name, int waitMs,
                                  const std::string& profileFolder, std::string& unavailable) = 0;
    // What must exist before the first box or window: the application, COM.
    virtual void Prepare() = 0;
    // Tells the user that another launcher runs; returns once the message is closed.
    virtual void RefuseSecondInstance(const std::string& message) = 0;
    virtual void ShowSplash() = 0;  // shown and painted at once
    // Makes the main window, whose creation runs LauncherWindow::FormCreate().
    virtual void MakeMainWindow(LauncherCalls calls, const std::string& profile, bool isWin64) = 0;
    virtual void HideSplash() = 0;      // once the main window is made
    virtual void ShowMainWindow() = 0;  // shown as the system asked the program to show
    virtual int RunMessageLoop() = 0;   // until the timeline ends; the exit code
};

// The whole start: one launcher at a time, the splash while the main window is made, then the
// message loop. Returns the exit code (0 when a second launcher is refused).
int RunLauncherStart(LauncherStart& start, LauncherCalls calls);

// The main window's handlers over the timeline.
class LauncherWindow {
  public:
    // `calls.setCaption` is replaced by the view's.
    LauncherWindow(LauncherView& view, LauncherCalls calls, std::string profile, bool isWin64);

    void FormCreate();   // the window's creation: the timeline's steps, then the timer starts
    void Timer1Timer();  // one tick of Timer1; the tick that ends the timeline quits

    const LauncherTimeline& timeline() const { return timeline_; }

  private:
    void ShowError(const std::exception& error);

    LauncherView& view_;
    LauncherTimeline timeline_;
};

}  // namespace stalvo::launcher
