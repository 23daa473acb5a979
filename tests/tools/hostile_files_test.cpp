// The tool against what an unlucky or hostile user may put in a data set's place: pipes,
// devices and loops of links in the place of a file, and signals while it waits on something.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/tools/test_files.h"
#include "tools/datatool/writer.h"

namespace stalvo::datatool {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using namespace stalvo::datatool::testing;

struct Ended {
    bool inTime = false;  // false: still running at the deadline, and killed
    int status = 0;
};

// Waits for `child` at most `seconds`; one still running then is killed.
Ended WaitWithDeadline(pid_t child, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    Ended ended;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(child, &ended.status, WNOHANG) == child) {
            ended.inTime = true;
            return ended;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &ended.status, 0);
    return ended;
}

// stalvo-data with `arguments`, its standard error into `errPath` and its standard output
// into `outFd` (/dev/null when -1).
pid_t StartTool(const std::vector<std::string>& arguments, const std::string& errPath,
                int outFd = -1) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = outFd >= 0 ? outFd : ::open("/dev/null", O_WRONLY);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv{const_cast<char*>(STALVO_DATA_TOOL)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(STALVO_DATA_TOOL, argv.data());
        ::_exit(127);
    }
    return child;
}

std::string Text(const std::string& path) {
    const auto bytes = FileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// check and dump of a set whose file is a pipe, a device or a loop of links end at once with
// the file named, and build refuses a pipe as its source the same way.
TEST(HostileFilesTest, APipeADeviceOrALoopInAFilesPlaceIsNamedAndNothingWaits) {
    ScratchFolder dir;
    const std::string set = dir / "set";
    BuildDataSetFromFile(Fixture("two_runs.json"), set);
    const std::string chart = set + "/CHART.IDX";
    const struct {
        const char* name;
        void (*make)(const std::string& path);
        const char* errHas;
    } cases[] = {
        {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); },
         "CHART.IDX: not a regular file"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "CHART.IDX: not a regular file"},
        {"a loop of links",
         [](const std::string& p) {
             fs::create_symlink(p + ".b", p);
             fs::create_symlink(p, p + ".b");
         },
         "CHART.IDX: too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        fs::remove(chart);
        fs::remove(chart + ".b");
        c.make(chart);
        for (const char* command : {"check", "dump"}) {
            const std::string err = dir / "err.txt";
            const Ended ended = WaitWithDeadline(StartTool({command, set}, err), 30);
            ASSERT_TRUE(ended.inTime) << command << " on " << c.name << " still ran";
            EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 2)
                << command << " on " << c.name << ": " << Text(err);
            EXPECT_THAT(Text(err), HasSubstr(c.errHas)) << command << " on " << c.name;
        }
    }
    const std::string source = dir / "source.json";
    ASSERT_EQ(::mkfifo(source.c_str(), 0600), 0);
    const std::string err = dir / "err.txt";
    const Ended ended = WaitWithDeadline(StartTool({"build", source, dir / "out"}, err), 30);
    ASSERT_TRUE(ended.inTime) << "build from a pipe still ran";
    EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 2) << Text(err);
    EXPECT_THAT(Text(err), HasSubstr("source.json: not a regular file"));
}

// A signal ends the tool by that signal even while it waits on a write to a pipe nobody reads.
TEST(HostileFilesTest, ASignalEndsTheToolWhateverItWaitsOn) {
    ScratchFolder dir;
    const std::string set = dir / "set";
    ASSERT_EQ(std::system(("'" + std::string(STALVO_DATA_TOOL) + "' synth '" + set +
                           "' --horses 3000 >/dev/null")
                              .c_str()),
              0);
    for (const int signal : {SIGTERM, SIGINT}) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = StartTool({"dump", set}, dir / "err.txt", pipe[1]);
        ::close(pipe[1]);
        // Wait until the pipe is full: the dump is then blocked in its write.
        const int capacity = ::fcntl(pipe[0], F_GETPIPE_SZ);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int held = 0;
        while (held < capacity && std::chrono::steady_clock::now() < deadline) {
            ::ioctl(pipe[0], FIONREAD, &held);
            std::this_thread::yield();
        }
        ASSERT_GE(held, capacity) << "the dump did not fill the pipe";
        ::kill(child, signal);
        const Ended ended = WaitWithDeadline(child, 30);
        ::close(pipe[0]);
        ASSERT_TRUE(ended.inTime) << "signal " << signal << " did not end the dump";
        EXPECT_TRUE(WIFSIGNALED(ended.status) && WTERMSIG(ended.status) == signal)
            << "status " << ended.status;
    }
}

}  // namespace
}  // namespace stalvo::datatool
