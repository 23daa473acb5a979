#include "launcher/launcher_window.h"

#include <exception>
#include <utility>

#include "common/environ.h"
#include "common/layout.h"

namespace stalvo::launcher {
namespace {

LauncherCalls WithCaption(LauncherCalls calls, LauncherView& view) {
    // The lambda keeps a reference, so the view must outlive the returned calls.
    calls.setCaption = [&view](const std::string& caption) { view.SetCaption(caption); };
    return calls;
}

}  // namespace

LauncherDesign LauncherDesignAt(int dpi) {
    const auto scaled = [dpi](int value) {
        return static_cast<int>((static_cast<long long>(value) * dpi + kLauncherDesignDpi / 2) /
                                kLauncherDesignDpi);
    };
    return {scaled(kLauncherLeft), scaled(kLauncherTop), scaled(kLauncherOuterWidth),
            scaled(kLauncherOuterHeight), scaled(kSplashLeft)};
}

int RunLauncherStart(LauncherStart& start, LauncherCalls calls) {
    const EnvironS& environment = Environment();
    const bool isWin64 = IsWin64();
    // Held until the process ends; a launcher that is still running blocks this one.
    std::string unavailable;
    // Held in the profile's exec folder too, as the viewer's: two starts on one profile meet
    // there whatever their environment.
    const bool locked = start.TakeInstanceLock(kMutexName, kMutexWaitMs,
                                               ExecFolder(environment.UserProfile), unavailable);
    start.Prepare();
    if (!locked) {
        // No lock at all ends the launcher as a second one would, with what stood in the way.
        start.RefuseSecondInstance(unavailable.empty()
                                       ? std::string(kSingleInstanceMessage)
                                       : NoInstanceLockMessage("Stalvo16.EXE", unavailable));
        return 0;
    }
    start.ShowSplash();
    start.MakeMainWindow(std::move(calls), environment.UserProfile, isWin64);
    start.HideSplash();
    start.ShowMainWindow();
    return start.RunMessageLoop();
}

LauncherWindow::LauncherWindow(LauncherView& view, LauncherCalls calls, std::string profile,
                               bool isWin64)
    : view_(view), timeline_(WithCaption(std::move(calls), view), std::move(profile), isWin64) {}

void LauncherWindow::FormCreate() {
    try {
        timeline_.FormCreate();
    } catch (const std::exception& error) {
        ShowError(error);
    }
    // Reached after a failed creation as well: the timer was not running yet, so ShowError leaves
    // the start to this line.
    view_.StartTimer(kTimerIntervalMs);
}

void LauncherWindow::Timer1Timer() {
    try {
        if (timeline_.Timer1Timer() == LauncherTimeline::Tick::kEnd) {
            view_.StopTimer();
            view_.Quit();
        }
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

void LauncherWindow::ShowError(const std::exception& error) {
    const bool running = view_.TimerRunning();
    view_.StopTimer();
    view_.ShowError(ErrorMessageFor(error));
    if (running) {
        view_.StartTimer(kTimerIntervalMs);
    }
}

}  // namespace stalvo::launcher
