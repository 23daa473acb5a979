// The real Stalvo16 in a temporary profile, with a stand-in viewer that records how it was
// started: the shortcuts, the one start from the install folder about a second after the window,
// the end about a second later, and what a second launcher does meanwhile.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "common/layout.h"
#include "common/platform/platform.h"
#include "common/platform/posix/desktop_entry.h"
#include "launcher/launcher_timeline.h"
#include "tests/common/platform_test_support.h"

extern char** environ;

namespace stalvo::launcher {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::ScratchFolder;
using test::WaitFor;

long long MonotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

using StandinRecord = std::map<std::string, std::string>;

// The stand-in's records: blocks of key=value lines, each opened by argv0.
std::vector<StandinRecord> Records(const std::string& path) {
    std::vector<StandinRecord> records;
    std::istringstream in(ReadText(path));
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, equals);
        if (key == "argv0" || records.empty()) {
            records.emplace_back();
        }
        records.back()[key] = line.substr(equals + 1);
    }
    // A record is whole once its last line is there.
    if (!records.empty() && records.back().count("ms") == 0) {
        records.pop_back();
    }
    return records;
}

struct LauncherRun {
    LauncherRun() = default;
    LauncherRun(const LauncherRun&) = delete;
    LauncherRun& operator=(const LauncherRun&) = delete;
    pid_t pid = -1;
    long long startedMs = 0;
    long long endedMs = 0;
    int status = -1;
    std::string errorFile;

    bool Running() {
        if (pid <= 0) {
            return false;
        }
        int value = 0;
        if (::waitpid(pid, &value, WNOHANG) == pid) {
            status = value;
            endedMs = MonotonicMs();
            pid = -1;
            return false;
        }
        return true;
    }
    // Waits for the end; a launcher that does not end within the limit is killed and fails.
    bool Ended(std::chrono::seconds limit = std::chrono::seconds(60)) {
        if (WaitFor([&] { return !Running(); }, limit)) {
            return true;
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
        return false;
    }
    ~LauncherRun() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

class LauncherEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef STALVO_GUI_TESTS
        GTEST_SKIP() << "built without the Qt programs";
#else
        // Characters a careless quoting would trip over, in the profile folder itself.
        profile_ = root_ / "ann's $profile \"x\"";
        exec_ = ExecFolder(profile_);
        fs::create_directories(exec_);
        fs::create_directories(profile_ + "/Desktop");
        fs::create_directories(root_ / "run");
        ::chmod((root_ / "run").c_str(), 0700);
        fs::copy_file(STALVO16_PROGRAM, exec_ + "Stalvo16");
        fs::copy_file(STALVO32_STANDIN, exec_ + "Stalvo32");
#endif
    }

    std::unique_ptr<LauncherRun> Launch(const std::string& name) {
        std::vector<std::string> values = {
            "HOME=" + profile_,
            "USERPROFILE=" + profile_,
            "XDG_CONFIG_HOME=" + profile_ + "/.config",
            "XDG_RUNTIME_DIR=" + (root_ / "run"),
            "QT_QPA_PLATFORM=offscreen",
            "STALVO_MESSAGE_TIMEOUT_MS=100",
            "STALVO_STANDIN_RECORD=" + Record(),
        };
        for (const char* keep :
             {"PATH", "LD_LIBRARY_PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LANG"}) {
            if (const char* value = std::getenv(keep)) {
                values.push_back(std::string(keep) + "=" + value);
            }
        }
        std::vector<char*> envp;
        for (auto& value : values) {
            envp.push_back(value.data());
        }
        envp.push_back(nullptr);

        auto run = std::make_unique<LauncherRun>();
        run->errorFile = root_ / (name + ".stderr");
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, 2, run->errorFile.c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::posix_spawn_file_actions_addchdir_np(&actions, "/");
        std::string program = exec_ + "Stalvo16";
        char* argv[] = {program.data(), nullptr};
        run->startedMs = MonotonicMs();
        EXPECT_EQ(::posix_spawn(&run->pid, program.c_str(), &actions, nullptr, argv, envp.data()),
                  0);
        ::posix_spawn_file_actions_destroy(&actions);
        return run;
    }

    std::string Record() const {
        return root_ / "standin-record.txt";
    }
    std::string Shortcut(const char* title) const {
        return profile_ + "/Desktop/" + title + ".desktop";
    }

    ScratchFolder root_;
    std::string profile_;
    std::string exec_;
};

TEST_F(LauncherEndToEndTest, WritesBothShortcutsStartsTheViewerOnceAndEnds) {
    auto run = Launch("first");
    ASSERT_TRUE(run->Ended());
    ASSERT_TRUE(WIFEXITED(run->status));
    EXPECT_EQ(WEXITSTATUS(run->status), 0);

    const auto records = Records(Record());
    ASSERT_EQ(records.size(), 1u);
    const StandinRecord& viewer = records[0];
    EXPECT_EQ(viewer.at("argv0"), ViewerProgramRelative());
    EXPECT_EQ(viewer.at("argc"), "1");
    EXPECT_EQ(viewer.at("cwd"), InstallFolder(profile_));
    EXPECT_EQ(viewer.at("leader"), "1");
    EXPECT_EQ(viewer.at("locks"), "0");  // the launcher's lock stays with the launcher
    // The window shows once created; the first tick, a second later, starts; the next ends.
    const long long startedMs = std::stoll(viewer.at("ms"));
    EXPECT_GE(startedMs - run->startedMs, 900);
    EXPECT_GE(run->endedMs - startedMs, 900);

    const struct {
        const char* title;
        std::string target;
    } shortcuts[] = {
        {kLauncherShortcutTitle, exec_ + "Stalvo16"},
        {kViewerShortcutTitle, exec_ + "Stalvo32"},
    };
    for (const auto& shortcut : shortcuts) {
        SCOPED_TRACE(shortcut.title);
        const std::string path = Shortcut(shortcut.title);
        ASSERT_TRUE(fs::exists(path));
        EXPECT_EQ(ReadText(path), platform::DesktopEntryText(shortcut.target, shortcut.title));
        EXPECT_EQ(
            std::system(("desktop-file-validate " + test::ShellQuoted(path) + " >&2").c_str()), 0);
    }
    EXPECT_THAT(ReadText(run->errorFile), ::testing::Not(::testing::HasSubstr("Stalvo16:")));
}

TEST_F(LauncherEndToEndTest, SecondLauncherWaitsForTheFirstToEndThenGoesOn) {
    auto first = Launch("first");
    // The first has started the viewer and ends about a second from now, within the wait.
    ASSERT_TRUE(WaitFor([&] { return Records(Record()).size() == 1; }, std::chrono::seconds(30)));
    auto second = Launch("second");
    EXPECT_TRUE(first->Running()) << "the first ended before the second came: nothing was tested";
    ASSERT_TRUE(first->Ended());
    ASSERT_TRUE(second->Ended());
    EXPECT_EQ(WEXITSTATUS(second->status), 0);

    const auto records = Records(Record());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_GT(std::stoll(records[1].at("ms")), first->endedMs - 100);
    EXPECT_THAT(ReadText(second->errorFile), ::testing::Not(::testing::HasSubstr("Whoa!")));
}

TEST_F(LauncherEndToEndTest, LauncherThatCannotGetTheLockInTimeShowsItsMessageAndEnds) {
    // This test holds the launcher's lock for longer than the wait.
    test::ScopedEnvironment environment;
    environment.Set("XDG_RUNTIME_DIR", root_ / "run");
    auto held = platform::AcquireInstanceLock(kMutexName, 0);
    ASSERT_NE(held, nullptr);

    auto run = Launch("blocked");
    ASSERT_TRUE(run->Ended());
    EXPECT_EQ(WEXITSTATUS(run->status), 0);
    EXPECT_GE(run->endedMs - run->startedMs, 2000);
    // (The offscreen platform adds notes of its own to the stream.)
    EXPECT_THAT(
        ReadText(run->errorFile),
        ::testing::HasSubstr("Stalvo16: Whoa!  Only one instance of Stalvo16.EXE at a time.\n"));
    EXPECT_TRUE(Records(Record()).empty());
    EXPECT_TRUE(fs::is_empty(profile_ + "/Desktop"));
}

}  // namespace
}  // namespace stalvo::launcher
