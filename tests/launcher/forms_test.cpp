// The launcher's windows, in this process on the offscreen platform, with stand-in calls and
// message boxes that only record what they were asked to show.
#ifdef STALVO_GUI_TESTS

#include "launcher/qt/forms.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>
#include <vector>

#include "common/io_error.h"
#include "common/layout.h"
#include "tests/support/own_home.h"

namespace stalvo::launcher {
namespace {

using qt::MessageKind;
using qt::ShowMessageFunction;

QApplication& Application() {
    static int argc = 1;
    static char name[] = "launcher_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of the test's own, and Qt's own files of the user in test folders there (~/.qttest).
    stalvo::test::UseOwnHomeOutsideCtest();
    QStandardPaths::setTestModeEnabled(true);
    static QApplication application(argc, argv);
    return application;
}

struct Shown {
    MessageKind kind;
    ErrorMessage message;
};

struct Fixture {
    std::vector<std::string> starts;
    std::vector<Shown> shown;
    bool installMissing = false;

    LauncherCalls Calls() {
        LauncherCalls calls;
        calls.ownPath = [] { return std::string("/home/ann/QuillmereData/Stalvo/Exec/Stalvo16"); };
        calls.changeFolder = [this](const std::string&) {
            if (installMissing) {
                // The error carries the folder as its detail, which the missing-folder test
                // expects as the second line of the box.
                throw IoError(io_code::kFileNotFound, "/home/ann/QuillmereData/Stalvo",
                              IoOperation::kChangeFolder);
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
    ShowMessageFunction Messages() {
        return [this](QWidget*, MessageKind kind, const ErrorMessage& message) {
            shown.push_back({kind, message});
        };
    }
};

// Runs the event loop until the form ends the application, or gives up after `limit`.
bool RunsUntilQuit(std::chrono::milliseconds limit) {
    bool gaveUp = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    // The flag is set before quitting, so the return value tells a timeout from an end that the
    // form asked for. The captured locals stay valid because the timer, and its connection with
    // it, ends with this function.
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        gaveUp = true;
        QCoreApplication::quit();
    });
    deadline.start(limit);
    QCoreApplication::exec();
    return !gaveUp;
}

TEST(LauncherFormsTest, WindowsAreLaidOutAsDesigned) {
    Application();
    TSplash splash;
    splash.show();
    EXPECT_EQ(splash.windowTitle(), "    initializing...");
    EXPECT_EQ(splash.frameGeometry(), QRect(720, 240, 336, 278));

    Fixture fixture;
    TMainForm form(fixture.Calls(), "/home/ann", true, fixture.Messages());
    form.show();
    EXPECT_EQ(form.windowTitle(), "/home/ann/QuillmereData/Stalvo/Exec/Stalvo16");
    EXPECT_EQ(form.frameGeometry(), QRect(640, 240, 336, 278));
    auto* timer = form.findChild<QTimer*>("Timer1");
    // An assertion rather than an expectation, as the pointer is used on the next lines.
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(fixture.shown.empty());
}

TEST(LauncherFormsTest, TimerStartsTheViewerOnceThenEndsTheApplication) {
    Application();
    Fixture fixture;
    TMainForm form(fixture.Calls(), "/home/ann", true, fixture.Messages());
    form.show();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunsUntilQuit(std::chrono::seconds(20)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1800));
    EXPECT_EQ(fixture.starts, std::vector<std::string>{ViewerProgramRelative()});
    EXPECT_TRUE(form.timeline().started());
}

TEST(LauncherFormsTest, MissingInstallFolderShowsTheErrorBoxAndStartsNothing) {
    Application();
    Fixture fixture;
    fixture.installMissing = true;
    TMainForm form(fixture.Calls(), "/home/ann", true, fixture.Messages());
    ASSERT_EQ(fixture.shown.size(), 1u);
    EXPECT_EQ(fixture.shown[0].kind, MessageKind::kError);
    // The text closed by a full stop as the viewer's, the folder as the second line.
    EXPECT_EQ(fixture.shown[0].message,
              (ErrorMessage{"File not found.", "/home/ann/QuillmereData/Stalvo"}));
    EXPECT_FALSE(form.timeline().ready());
    // The caption is set before the failing step.
    EXPECT_EQ(form.windowTitle(), "/home/ann/QuillmereData/Stalvo/Exec/Stalvo16");
    auto* timer = form.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());  // it runs on towards the 30th tick
    EXPECT_TRUE(fixture.starts.empty());
}

}  // namespace
}  // namespace stalvo::launcher

#endif
