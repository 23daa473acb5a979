// The viewer's start on a recording shell: the order of its steps, and the refusal of a second
// instance, once the program is prepared, before any window is made.
#include "viewer/viewer_start_logic.h"

#include "common/environ.h"
#include "common/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stalvo::viewer::testing {
namespace {

class RecordingStart final : public ViewerStart, public ViewerWindowMaker {
  public:
    explicit RecordingStart(bool lockFree, std::string unavailable = {})
        : lockFree_(lockFree), unavailable_(std::move(unavailable)) {}

    bool TakeInstanceLock(const std::string& name, const std::string& profileFolder,
                          std::string& unavailable) override {
        steps.push_back("lock " + name);
        lockFolder = profileFolder;
        unavailable = unavailable_;
        return lockFree_;
    }
    void RefuseSecondInstance(const std::string& message) override {
        steps.push_back("refuse " + message);
    }
    void Prepare() override { steps.emplace_back("prepare"); }
    void ShowSplash() override { steps.emplace_back("show splash"); }
    ViewerWindowMaker& Windows() override { return *this; }
    void MakeMainWindow() override { steps.emplace_back("main window"); }
    void MakeHorseIndex() override { steps.emplace_back("horse picker"); }
    void MakeTrainerIndex() override { steps.emplace_back("trainer index"); }
    void MakeJockeyIndex() override { steps.emplace_back("jockey index"); }
    void MakePixelDump() override { steps.emplace_back("pixels"); }
    void LinkWindows() override { steps.emplace_back("link"); }
    void HideSplash() override { steps.emplace_back("hide splash"); }
    void ShowMainWindow() override { steps.emplace_back("show main window"); }
    int RunMessageLoop() override {
        steps.emplace_back("loop");
        return 7;
    }

    std::vector<std::string> steps;
    std::string lockFolder;

  private:
    bool lockFree_;
    std::string unavailable_;
};

TEST(ViewerStartTest, MakesTheWindowsInOrderBetweenTheSplashAndTheLoop) {
    RecordingStart start(true);
    EXPECT_EQ(RunViewerStart(start), 7);  // the loop's own exit code
    const std::vector<std::string> expected{
        "lock !Stalvo32@@@", "prepare",      "show splash", "main window", "horse picker",
        "trainer index",     "jockey index", "pixels",      "link",        "hide splash",
        "show main window",  "loop"};
    EXPECT_EQ(start.steps, expected);
    // Held in the profile's exec folder too, whatever the environment's runtime folder.
    EXPECT_EQ(start.lockFolder, ExecFolder(Environment().UserProfile));
}

TEST(ViewerStartTest, SecondInstanceIsToldAndEndsWithNothingMade) {
    RecordingStart start(false);
    EXPECT_EQ(RunViewerStart(start), 0);
    // Prepared first, as the launcher is, so that the box is the prepared program's own.
    const std::vector<std::string> expected{
        "lock !Stalvo32@@@", "prepare",
        "refuse Whoa!  Only one instance of Stalvo32.EXE at a time."};
    EXPECT_EQ(start.steps, expected);
}

// No lock to be had at all ends the start as a second instance would, saying why.
TEST(ViewerStartTest, NoLockAtAllIsToldAndEndsWithNothingMade) {
    RecordingStart start(false, "no private folder could be made for it: /tmp/stalvo-7 …");
    EXPECT_EQ(RunViewerStart(start), 0);
    const std::vector<std::string> expected{
        "lock !Stalvo32@@@", "prepare",
        "refuse Stalvo32.EXE cannot make sure that only one of it runs at a time, so it does not "
        "start: no private folder could be made for it: /tmp/stalvo-7 …."};
    EXPECT_EQ(start.steps, expected);
}

}  // namespace
}  // namespace stalvo::viewer::testing
