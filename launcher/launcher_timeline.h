// The launcher's timeline, without a window: the creation steps of its main window, then one
// tick of its timer a second (shortcuts, the start of the viewer, the end). The operating-system
// calls come in through `LauncherCalls`, so the timeline can be driven tick by tick.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/program_texts.h"

namespace stalvo::launcher {

inline constexpr const char* kMutexName = "!Stalvo@@@";
inline constexpr int kMutexWaitMs = 2000;
inline constexpr const char* kSingleInstanceMessage =
    "Whoa!  Only one instance of Stalvo16.EXE at a time.";
inline constexpr int kTimerIntervalMs = 1000;
// A launcher whose window creation failed ends on this tick.
inline constexpr std::uint16_t kNotReadyLastTick = 30;

struct LauncherCalls {
    std::function<std::string()> ownPath;
    std::function<void(const std::string& folder)> changeFolder;  // throws IoError
    std::function<void(const std::string& target, const std::string& title)> createShortcut;
    std::function<int(const std::string& file, const std::string& parameters,
                      const std::string& folder, int showCommand)>
        startProgram;
    std::function<void(const std::string& caption)> setCaption;
};

// The calls of the platform layer (the caption is left to the window).
LauncherCalls SystemCalls();

// The viewer's path from the launcher's: the first "Stalvo16" of the file name becomes
// "Stalvo32", so a folder such as "Stalvo16.old" is left alone. A file name without "Stalvo16"
// gives the viewer's usual file name beside the launcher.
std::string DeriveViewerPath(const std::string& ownPath);

class LauncherTimeline {
  public:
    enum class Tick { kRunOn, kEnd };

    LauncherTimeline(LauncherCalls calls, std::string profile, bool isWin64);

    // The creation steps. An error of a step ends them there (Ready stays false) and reaches
    // the caller, which shows it.
    void FormCreate();
    // One tick of Timer1. The start tick raises the error of entering the install folder.
    Tick Timer1Timer();

    const std::string& ownPath() const { return ownPath_; }
    const std::string& viewerPath() const { return viewerPath_; }
    bool ready() const { return ready_; }
    bool started() const { return started_; }
    std::uint16_t tickCount() const { return tickCount_; }

  private:
    LauncherCalls calls_;
    std::string profile_;
    bool isWin64_;
    std::string ownPath_;
    std::string viewerPath_;
    bool ready_ = false;
    bool started_ = false;
    std::uint16_t tickCount_ = 0;
};

}  // namespace stalvo::launcher
