// The launcher's start on a recording shell: its steps in their order, and a second launcher
// (or one without any lock) refused before a window is made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/launcher_window.h"

#include "common/environ.h"
#include "common/layout.h"

namespace stalvo::launcher {
namespace {

// Takes the shell's place in RunLauncherStart and writes each step down as a line of text, so that
// a test can compare the whole run as one list. The tests set `locked` and `unavailable` before
// the run, and these choose its path: with the lock it goes on through splash, main window and
// message loop, without it to the refusal.
class RecordingStart final : public LauncherStart {
  public:
    bool TakeInstanceLock(const std::string& name, int waitMs, const std::string& profileFolder,
                          std::string& why) override {
        steps.push_back("lock " + name + " " + std::to_string(waitMs));
        lockFolder = profileFolder;
        why = unavailable;
        return locked;
    }
    void Prepare() override { steps.push_back("prepare"); }
    void RefuseSecondInstance(const std::string& message) override {
        steps.push_back("refuse: " + message);
    }
    void ShowSplash() override { steps.push_back("splash"); }
    void MakeMainWindow(LauncherCalls calls, const std::string&, bool) override {
        // An unset std::function converts to false, so calls lost on the way to the window change
        // the step's text and fail the comparison.
        steps.push_back(calls.ownPath ? "main window" : "main window without calls");
    }
    void HideSplash() override { steps.push_back("hide splash"); }
    void ShowMainWindow() override { steps.push_back("show main window"); }
    int RunMessageLoop() override {
        steps.push_back("loop");
        // Differs from the 0 of a refused start, so the test can tell that the loop's own code is
        // handed back.
        return 7;
    }

    bool locked = true;
    std::string unavailable;
    std::vector<std::string> steps;
    std::string lockFolder;
};

LauncherCalls SomeCalls() {
    LauncherCalls calls;
    calls.ownPath = [] { return std::string("/opt/Stalvo/Exec/Stalvo16"); };
    return calls;
}

TEST(LauncherStartTest, StepsInTheirOrderAndTheLoopsExitCode) {
    RecordingStart start;
    EXPECT_EQ(RunLauncherStart(start, SomeCalls()), 7);
    EXPECT_EQ(start.steps,
              (std::vector<std::string>{"lock !Stalvo@@@ 2000", "prepare", "splash", "main window",
                                        "hide splash", "show main window", "loop"}));
    // Compared apart from the steps because the folder depends on the environment of the user who
    // runs the test.
    EXPECT_EQ(start.lockFolder, ExecFolder(Environment().UserProfile));
}

TEST(LauncherStartTest, ASecondLauncherOrNoLockAtAllIsRefusedBeforeAnyWindow) {
    struct Case {
        std::string unavailable;
        std::string message;
    };
    const Case cases[] = {
        {"", "Whoa!  Only one instance of Stalvo16.EXE at a time."},
        {"no private folder", NoInstanceLockMessage("Stalvo16.EXE", "no private folder")},
    };
    for (const Case& c : cases) {
        RecordingStart start;
        start.locked = false;
        start.unavailable = c.unavailable;
        EXPECT_EQ(RunLauncherStart(start, SomeCalls()), 0);
        // The list is compared whole: the refusal comes after "prepare", and a splash or window
        // step on this path would fail the test.
        EXPECT_EQ(start.steps, (std::vector<std::string>{"lock !Stalvo@@@ 2000", "prepare",
                                                         "refuse: " + c.message}))
            << c.unavailable;
    }
}

}  // namespace
}  // namespace stalvo::launcher
