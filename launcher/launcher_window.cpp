#include "launcher/launcher_window.h"

#include <exception>
#include <utility>

namespace stalvo::launcher {
namespace {

LauncherCalls WithCaption(LauncherCalls calls, LauncherView& view) {
    calls.setCaption = [&view](const std::string& caption) { view.SetCaption(caption); };
    return calls;
}

}  // namespace

LauncherWindow::LauncherWindow(LauncherView& view, LauncherCalls calls, std::string profile,
                               bool isWin64)
    : view_(view), logic_(WithCaption(std::move(calls), view), std::move(profile), isWin64) {}

void LauncherWindow::FormCreate() {
    try {
        logic_.FormCreate();
    } catch (const std::exception& error) {
        ShowError(error);
    }
    view_.StartTimer(kTimerIntervalMs);
}

void LauncherWindow::Timer1Timer() {
    try {
        if (logic_.Timer1Timer() == MainFormLogic::Tick::kEnd) {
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
