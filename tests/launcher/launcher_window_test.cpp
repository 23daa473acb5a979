// The launcher's window part on a recording view: the timer starts after creation, waits while
// an error box is open, and the launcher quits on the tick after the start.
#include "launcher/launcher_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/io_error.h"

namespace stalvo::launcher {
namespace {

class RecordingLauncherView final : public LauncherView {
  public:
    void SetCaption(const std::string& text) override { caption = text; }
    void StartTimer(int ms) override {
        running = true;
        interval = ms;
        events.push_back("start");
    }
    void StopTimer() override {
        running = false;
        events.push_back("stop");
    }
    bool TimerRunning() const override { return running; }
    void ShowError(const ErrorMessage& message) override {
        events.push_back("error " + message.text + " | " + message.detail +
                         (running ? " (timer running)" : ""));
    }
    void Quit() override { events.push_back("quit"); }

    std::string caption;
    bool running = false;
    int interval = 0;
    std::vector<std::string> events;
};

struct Calls {
    int failFolderFrom = 99;  // the n-th change of folder (from 1) and later ones fail
    int folderChanges = 0;
    std::vector<std::string> starts;

    LauncherCalls Make() {
        LauncherCalls calls;
        calls.ownPath = [] { return std::string("/home/ann/QuillmereData/Stalvo/Exec/Stalvo16"); };
        calls.changeFolder = [this](const std::string& folder) {
            if (++folderChanges >= failFolderFrom) {
                throw IoError(io_code::kFileNotFound, folder, IoOperation::kChangeFolder);
            }
        };
        calls.createShortcut = [](const std::string&, const std::string&) {};
        calls.startProgram = [this](const std::string& file, const std::string&, const std::string&,
                                    int) {
            starts.push_back(file);
            return 42;
        };
        return calls;
    }
};

// At 144 dpi the windows stand and measure 1.5 times the design (the caption is not cut).
TEST(LauncherWindow, TheDesignScalesWithTheDpi) {
    EXPECT_EQ(LauncherDesignAt(96), (LauncherDesign{640, 240, 336, 278, 720}));
    EXPECT_EQ(LauncherDesignAt(144), (LauncherDesign{960, 360, 504, 417, 1080}));
    EXPECT_EQ(LauncherDesignAt(120), (LauncherDesign{800, 300, 420, 348, 900}));  // 347.5 rounds up
}

TEST(LauncherWindow, StartsTheViewerOnTheFirstTickAndQuitsOnTheSecond) {
    RecordingLauncherView view;
    Calls calls;
    LauncherWindow window(view, calls.Make(), "/home/ann", true);
    window.FormCreate();
    EXPECT_EQ(view.caption, "/home/ann/QuillmereData/Stalvo/Exec/Stalvo16");
    EXPECT_EQ(view.interval, 1000);
    window.Timer1Timer();
    EXPECT_EQ(calls.starts.size(), 1u);
    window.Timer1Timer();
    EXPECT_EQ(view.events, (std::vector<std::string>{"start", "stop", "quit"}));
}

TEST(LauncherWindow, ErrorsShowWithTheFolderWhileTheTimerWaits) {
    struct Case {
        const char* name;
        int failFolderFrom;
        std::vector<std::string> events;  // after creation and two ticks
    };
    const std::string error = "error File not found. | /home/ann/QuillmereData/Stalvo";
    const Case cases[] = {
        // Creation fails: the box shows before the timer starts; no start, no end yet.
        {"at creation", 1, {"stop", error, "start"}},
        // The start tick fails: the timer stops for the box and runs on; the next tick ends.
        {"at the start tick", 2, {"start", "stop", error, "start", "stop", "quit"}},
    };
    for (const Case& c : cases) {
        RecordingLauncherView view;
        Calls calls;
        calls.failFolderFrom = c.failFolderFrom;
        LauncherWindow window(view, calls.Make(), "/home/ann", true);
        window.FormCreate();
        window.Timer1Timer();
        window.Timer1Timer();
        EXPECT_EQ(view.events, c.events) << c.name;
        EXPECT_TRUE(calls.starts.empty()) << c.name;
    }
}

}  // namespace
}  // namespace stalvo::launcher
