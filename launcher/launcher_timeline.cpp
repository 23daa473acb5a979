/*
 * Refreshes the desktop shortcuts while the main window is created, then starts one program on a
 * timer tick and reports when the launcher is to end. FormCreate sets ready_, and Timer1Timer
 * reads it to choose between the start and the countdown, so FormCreate has to run first. Errors
 * from the calls pass through to the caller, leaving the flags as they stood.
 */
#include "launcher/launcher_timeline.h"

#include <utility>

#include "common/layout.h"
#include "common/platform/platform.h"
#include "common/platform/system_names.h"

namespace stalvo::launcher {

LauncherCalls SystemCalls() {
    LauncherCalls calls;
    calls.ownPath = [] { return platform::OwnPath(); };
    calls.changeFolder = [](const std::string& folder) { platform::ChangeFolder(folder); };
    calls.createShortcut = [](const std::string& target, const std::string& title) {
        platform::CreateDesktopShortcut(target, title);
    };
    calls.startProgram = [](const std::string& file, const std::string& parameters,
                            const std::string& folder, int showCommand) {
        return platform::StartProgram(file, parameters, folder, showCommand);
    };
    // An empty std::function would throw when FormCreate calls it, so a caption call that does
    // nothing stands here until LauncherWindow puts in the view's.
    calls.setCaption = [](const std::string&) {};
    return calls;
}

std::string DeriveViewerPath(const std::string& ownPath) {
    const std::size_t separator = ownPath.find_last_of(kNameSeparators);
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    std::string viewerPath = ownPath;
    // The search is case-sensitive. "Stalvo16.EXE" is found at 0, and the two characters at 6
    // become "32", giving "Stalvo32.EXE".
    const std::size_t found = ownPath.find("Stalvo16", nameStart);
    if (found == std::string::npos) {
        return ownPath.substr(0, nameStart) + std::string(kViewerFileName);
    }
    viewerPath.replace(found + 6, 2, "32");
    return viewerPath;
}

LauncherTimeline::LauncherTimeline(LauncherCalls calls, std::string profile, bool isWin64)
    : calls_(std::move(calls)), profile_(std::move(profile)), isWin64_(isWin64) {}

void LauncherTimeline::FormCreate() {
    ownPath_ = calls_.ownPath();
    viewerPath_ = DeriveViewerPath(ownPath_);
    calls_.setCaption(ownPath_);
    calls_.changeFolder(InstallFolder(profile_));
    calls_.createShortcut(ownPath_, kLauncherShortcutTitle);
    calls_.createShortcut(viewerPath_, kViewerShortcutTitle);
    // Last, so that a step that throws leaves ready_ false and no tick starts a program.
    ready_ = true;
}

LauncherTimeline::Tick LauncherTimeline::Timer1Timer() {
    if (ready_ && !started_) {
        // Set first: whatever happens below, the start is never tried twice.
        started_ = true;
        // If this throws, nothing is started, and the next tick returns kEnd because started_ is
        // already set.
        calls_.changeFolder(InstallFolder(profile_));
        if (isWin64_) {
            // Shown normally: a hidden viewer would be a running program nobody can reach.
            calls_.startProgram(ViewerProgramRelative(), "", "", platform::kShowNormal);
        } else {
            calls_.startProgram(LegacyProgramRelative(), "", "", platform::kShowMaximized);
        }
        return Tick::kRunOn;
    }
    if (tickCount_ < UINT16_MAX) {
        ++tickCount_;
    }
    // After a start the next tick ends the launcher. Without ready_, ticks 1 to 29 run on and the
    // 30th ends it.
    return ready_ || tickCount_ >= kNotReadyLastTick ? Tick::kEnd : Tick::kRunOn;
}

}  // namespace stalvo::launcher
