// The launcher's creation steps and ticks, driven directly with stand-in calls.
#include "launcher/launcher_timeline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "common/io_error.h"
#include "common/layout.h"

namespace stalvo::launcher {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records every call as one line of text; folders in `missing` cannot be entered.
struct FakeSystem {
    std::string ownPath = "/home/ann/QuillmereData/Stalvo/Exec/Stalvo16";
    std::set<std::string> missing;
    bool shortcutsFail = false;
    std::vector<std::string> log;

    LauncherCalls Calls() {
        LauncherCalls calls;
        // The calls hold a pointer to this FakeSystem, so it must outlive the LauncherTimeline
        // that gets them and stay where it is. Each test declares it first for that reason.
        calls.ownPath = [this] { return ownPath; };
        calls.changeFolder = [this](const std::string& folder) {
            // Logged before the throw, so a change of folder that fails still counts as a call
            // made.
            log.push_back("chdir " + folder);
            if (missing.count(folder)) {
                throw IoError(io_code::kFileNotFound);
            }
        };
        calls.createShortcut = [this](const std::string& target, const std::string& title) {
            // Throws before logging, unlike changeFolder: a failed shortcut leaves no line. The
            // error is not an IoError either, so creation is also tested with a foreign exception
            // type.
            if (shortcutsFail) {
                throw std::runtime_error("Class not registered");
            }
            log.push_back("shortcut " + title + " -> " + target);
        };
        calls.startProgram = [this](const std::string& file, const std::string& parameters,
                                    const std::string& folder, int show) {
            // The brackets make empty parameters and an empty folder visible in the log, as in "[]
            // [] 1".
            log.push_back("start " + file + " [" + parameters + "] [" + folder + "] " +
                          std::to_string(show));
            return 42;
        };
        calls.setCaption = [this](const std::string& caption) {
            log.push_back("caption " + caption);
        };
        return calls;
    }
};

const std::string kProfile = "/home/ann";
const std::string kInstall = InstallFolder(kProfile);

TEST(LauncherTimelineTest, NormalStartMakesShortcutsStartsTheViewerOnTheFirstTickEndsOnTheNext) {
    FakeSystem system;
    // The last argument chooses the program: true starts ViewerProgramRelative() with show value
    // 1, false starts LegacyProgramRelative() with 3.
    LauncherTimeline form(system.Calls(), kProfile, true);
    form.FormCreate();
    EXPECT_TRUE(form.ready());
    EXPECT_EQ(form.ownPath(), system.ownPath);
    EXPECT_EQ(form.viewerPath(), "/home/ann/QuillmereData/Stalvo/Exec/Stalvo32");
    // ElementsAre fixes both order and number of the calls. The change to the install folder has
    // to come before the shortcuts.
    EXPECT_THAT(system.log, ElementsAre("caption /home/ann/QuillmereData/Stalvo/Exec/Stalvo16",
                                        "chdir " + kInstall,
                                        "shortcut Quillmere STALVO-16 -> " + system.ownPath,
                                        "shortcut Quillmere STALVO-32 -> " + form.viewerPath()));
    // Emptied so that the next expectation sees the calls of the tick alone.
    system.log.clear();

    EXPECT_EQ(form.Timer1Timer(), LauncherTimeline::Tick::kRunOn);
    EXPECT_TRUE(form.started());
    // The tick that starts the program is not counted. The count reaches 1 on the next tick, which
    // already ends the launcher and makes no calls.
    EXPECT_EQ(form.tickCount(), 0);
    EXPECT_THAT(system.log,
                ElementsAre("chdir " + kInstall, "start " + ViewerProgramRelative() + " [] [] 1"));
    system.log.clear();

    EXPECT_EQ(form.Timer1Timer(), LauncherTimeline::Tick::kEnd);
    EXPECT_EQ(form.tickCount(), 1);
    EXPECT_THAT(system.log, IsEmpty());
}

TEST(LauncherTimelineTest, On32BitWindowsTheLegacyProgramStartsMaximised) {
    FakeSystem system;
    LauncherTimeline form(system.Calls(), kProfile, false);
    form.FormCreate();
    system.log.clear();
    form.Timer1Timer();
    EXPECT_THAT(system.log,
                ElementsAre("chdir " + kInstall, "start " + LegacyProgramRelative() + " [] [] 3"));
}

// Window creation cut short: nothing after the failing step, never a start, the end on the
// 30th tick.
TEST(LauncherTimelineTest, CreationCutShortEndsOnTheThirtiethTickWithoutStarting) {
    struct Case {
        const char* name;
        bool installMissing;
        bool shortcutsFail;
        // Both cases come to 2 by different ways: the caption and the logged but failing change of
        // folder, or the caption and a good change of folder with the failed shortcut unlogged.
        std::size_t callsMade;
    };
    const Case cases[] = {
        {"install folder missing", true, false, 2},
        {"shell link unavailable", false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystem system;
        if (c.installMissing) {
            system.missing.insert(kInstall);
        }
        system.shortcutsFail = c.shortcutsFail;
        LauncherTimeline form(system.Calls(), kProfile, true);
        EXPECT_ANY_THROW(form.FormCreate());
        EXPECT_FALSE(form.ready());
        EXPECT_EQ(system.log.size(), c.callsMade);
        system.log.clear();
        // Ticks 1 to 29 must run on and the thirtieth must end. ASSERT stops at the first wrong
        // tick, as the ones after it would only repeat the failure.
        for (int tick = 1; tick < 30; ++tick) {
            ASSERT_EQ(form.Timer1Timer(), LauncherTimeline::Tick::kRunOn) << "tick " << tick;
        }
        EXPECT_EQ(form.Timer1Timer(), LauncherTimeline::Tick::kEnd);
        EXPECT_EQ(form.tickCount(), 30);
        EXPECT_FALSE(form.started());
        EXPECT_THAT(system.log, IsEmpty());
        // Should the end be missed, every later tick asks for it again.
        EXPECT_EQ(form.Timer1Timer(), LauncherTimeline::Tick::kEnd);
    }
}

TEST(LauncherTimelineTest, InstallFolderGoneAtTheStartTickStartsNothingAndEndsOnTheNext) {
    FakeSystem system;
    LauncherTimeline form(system.Calls(), kProfile, true);
    form.FormCreate();
    // Taken away after FormCreate has succeeded, so the change of folder that fails is the one
    // made by the start tick.
    system.missing.insert(kInstall);
    system.log.clear();
    try {
        form.Timer1Timer();
        // Reached only if the tick did not throw. It records the failure and lets the checks below
        // run as well.
        ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), "File not found");
    }
    // The start counts as made although no program ran: a failed start is not tried again. The
    // next tick ends the launcher, and the unchanged log shows that it did not even change the
    // folder.
    EXPECT_TRUE(form.started());
    EXPECT_THAT(system.log, ElementsAre("chdir " + kInstall));
    EXPECT_EQ(form.Timer1Timer(), LauncherTimeline::Tick::kEnd);
    EXPECT_THAT(system.log, ElementsAre("chdir " + kInstall));
}

TEST(LauncherTimelineTest, ViewerPathChangesTheFileNameOnly) {
    struct Case {
        std::string own;
        std::string viewer;
    };
    // The first "Stalvo16" in the file name is replaced and the rest kept, so "Stalvo16-Stalvo16"
    // gives "Stalvo32-Stalvo16" and an extension survives. A folder with the same text in its name
    // stays as it is. The match is case-sensitive: "stalvo16" counts as another name, and the
    // whole file name gives way to "Stalvo32".
    const Case cases[] = {
        {"/home/ann/QuillmereData/Stalvo/Exec/Stalvo16",
         "/home/ann/QuillmereData/Stalvo/Exec/Stalvo32"},
        {"C:\\Users\\ann\\Stalvo16.EXE", "C:\\Users\\ann\\Stalvo32.EXE"},
        {"/opt/Stalvo16.old/Stalvo16", "/opt/Stalvo16.old/Stalvo32"},
        {"/opt/Stalvo16.old/Stalvo16.EXE", "/opt/Stalvo16.old/Stalvo32.EXE"},
        {"/opt/Stalvo16-Stalvo16", "/opt/Stalvo32-Stalvo16"},
        {"Stalvo16", "Stalvo32"},
        // Another file name: the viewer is taken to be the usual file beside the launcher.
        {"/opt/Stalvo16.old/launcher", "/opt/Stalvo16.old/Stalvo32"},
        {"/opt/Exec/stalvo16", "/opt/Exec/Stalvo32"},
        {"", "Stalvo32"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeriveViewerPath(c.own), c.viewer) << c.own;
    }
}

}  // namespace
}  // namespace stalvo::launcher
