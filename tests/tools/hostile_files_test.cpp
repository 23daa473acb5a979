// The tool against what an unlucky or hostile user may put in a data set's place: pipes,
// devices and loops of links in the place of a file, and signals while it waits on something.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    long peakKb = 0;  // the most memory it held, in KiB
};

// Waits for `child` at most `seconds`; one still running then is killed.
Ended WaitWithDeadline(pid_t child, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    Ended ended;
    while (std::chrono::steady_clock::now() < deadline) {
        if (struct rusage usage{}; ::wait4(child, &ended.status, WNOHANG, &usage) == child) {
            ended.inTime = true;
            ended.peakKb = usage.ru_maxrss;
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

// stalvo-report with `arguments`, HOME (the profile folder) at `home`, standard error into
// `errPath` and standard output into `outPath`.
pid_t StartReport(const std::vector<std::string>& arguments, const std::string& home,
                  const std::string& outPath, const std::string& errPath) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("USERPROFILE");
        std::vector<char*> argv{const_cast<char*>(STALVO_REPORT_TOOL)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(STALVO_REPORT_TOOL, argv.data());
        ::_exit(127);
    }
    return child;
}

std::string Text(const std::string& path) {
    const auto bytes = FileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// check and dump of a set whose file is a pipe, a device or a loop of links end at once with
// the file named, and build refuses a device as its source the same way (a pipe is a source it
// reads: cli_test.cpp, all_or_none_test.cpp).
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
    fs::create_symlink("/dev/zero", source);
    const std::string err = dir / "err.txt";
    const Ended ended = WaitWithDeadline(StartTool({"build", source, dir / "out"}, err), 30);
    ASSERT_TRUE(ended.inTime) << "build from a device still ran";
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

// The memory a running process holds, in bytes (0 once it has gone).
std::uint64_t ResidentBytes(pid_t process) {
    std::ifstream statm("/proc/" + std::to_string(process) + "/statm");
    std::uint64_t pages = 0;
    std::uint64_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// The bytes a running process has read so far.
std::uint64_t BytesRead(pid_t process) {
    std::ifstream io("/proc/" + std::to_string(process) + "/io");
    for (std::string key; io >> key;) {
        std::uint64_t value = 0;
        io >> value;
        if (key == "rchar:") {
            return value;
        }
    }
    return 0;
}

// Whether a running process holds `path` open.
bool HoldsOpen(pid_t process, const std::string& path) {
    std::error_code error;
    for (fs::directory_iterator fd("/proc/" + std::to_string(process) + "/fd", error), end;
         !error && fd != end; fd.increment(error)) {
        std::error_code ignored;
        if (fs::read_symlink(fd->path(), ignored) == path) {
            return true;
        }
    }
    return false;
}

// A signal that comes while a large source is parsed ends the build then, not once the whole
// tree is made: the interrupted build never holds the memory of the whole tree.
TEST(HostileFilesTest, ASignalDuringTheParseOfALargeSourceEndsTheBuildThere) {
    ScratchFolder dir;
    const std::string tool = std::string("'") + STALVO_DATA_TOOL + "'";
    const std::string source = dir / "large.json";
    ASSERT_EQ(std::system((tool + " synth '" + (dir / "s") + "' --horses 30000 >/dev/null && " +
                           tool + " dump --json '" + (dir / "s") + "' >'" + source + "'")
                              .c_str()),
              0);
    const std::uint64_t sourceBytes = fs::file_size(source);
    const std::string err = dir / "err.txt";
    const Ended whole = WaitWithDeadline(StartTool({"build", source, dir / "whole"}, err), 300);
    ASSERT_TRUE(whole.inTime && WIFEXITED(whole.status) && WEXITSTATUS(whole.status) == 0)
        << Text(err);

    for (const int signal : {SIGTERM, SIGINT}) {
        const std::string out = dir / "out";
        const pid_t child = StartTool({"build", source, out}, err);
        // The source is read whole and closed before the parse starts; once the tool then holds
        // 16 MB more than it did, the tree is being made.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        std::uint64_t readAt = 0;  // what the tool held once the source was read
        bool parsing = false;
        while (!parsing && std::chrono::steady_clock::now() < deadline) {
            if (readAt == 0 && BytesRead(child) >= sourceBytes && !HoldsOpen(child, source)) {
                readAt = ResidentBytes(child);
            }
            parsing = readAt != 0 && ResidentBytes(child) >= readAt + (16u << 20);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "ended unasked: " << Text(err);
            std::this_thread::yield();
        }
        ASSERT_TRUE(parsing) << "the parse did not start within the deadline";
        ::kill(child, signal);
        const Ended ended = WaitWithDeadline(child, 120);
        ASSERT_TRUE(ended.inTime) << "signal " << signal << " did not end the build";
        EXPECT_TRUE(WIFSIGNALED(ended.status) && WTERMSIG(ended.status) == signal)
            << "status " << ended.status << ": " << Text(err);
        EXPECT_EQ(Text(err),
                  "stalvo-data: interrupted: " + out + " holds the old set, unchanged\n");
        EXPECT_FALSE(fs::exists(out));
        EXPECT_LT(ended.peakKb, whole.peakKb / 2)
            << "the interrupted build made the whole tree (" << ended.peakKb << " KiB; the whole "
            << "build " << whole.peakKb << " KiB)";
    }
}

// The chart, the records and the JSON of stalvo-report with a pipe or a device in the place of a
// data file end at once with the file named; in the place of the runner map file they are as
// good as no map: it is made, and the file replaced by a regular one.
TEST(HostileFilesTest, APipeOrADeviceInTheReportsPlacesIsNamedOrPassedOver) {
    ScratchFolder dir;
    const std::string home = dir / "home";
    const std::string data = home + "/QuillmereData/Stalvo/Data";
    const std::string map = home + "/QuillmereData/Stalvo/Exec/Runners.map";
    BuildDataSetFromFile(Fixture("two_runs.json"), data);
    fs::create_directories(fs::path(map).parent_path());
    const std::string out = dir / "out.txt";
    const std::string err = dir / "err.txt";
    const std::vector<std::string> asked[] = {
        {"--chart"}, {"--records"}, {"--json", "--chart", "--records"}};
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--today", "2024-01-01"});
        args.push_back("SILVER DAWN");
        return WaitWithDeadline(StartReport(args, home, out, err), 30);
    };
    for (const auto& options : asked) {
        const Ended clean = run(options);
        ASSERT_TRUE(clean.inTime && WIFEXITED(clean.status) && WEXITSTATUS(clean.status) == 0)
            << Text(err);
        const std::string expected = Text(out);
        ASSERT_FALSE(expected.empty());
        const struct {
            const char* name;
            void (*make)(const std::string& path);
        } places[] = {
            {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
            {"a link to /dev/zero",
             [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        };
        for (const auto& place : places) {
            const std::string what = options.front() + " with " + place.name;
            fs::remove(map);
            place.make(map);
            const Ended passed = run(options);
            ASSERT_TRUE(passed.inTime) << what << " as the map still ran";
            EXPECT_TRUE(WIFEXITED(passed.status) && WEXITSTATUS(passed.status) == 0)
                << what << ": " << Text(err);
            EXPECT_EQ(Text(out), expected) << what;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(map))) << what;

            const std::string chart = data + "/CHART.IDX";
            const std::string kept = dir / "CHART.IDX";
            fs::rename(chart, kept);
            place.make(chart);
            const Ended named = run(options);
            fs::remove(chart);
            fs::rename(kept, chart);
            ASSERT_TRUE(named.inTime) << what << " as CHART.IDX still ran";
            EXPECT_TRUE(WIFEXITED(named.status) && WEXITSTATUS(named.status) == 2)
                << what << ": " << Text(err);
            EXPECT_THAT(Text(err), HasSubstr("CHART.IDX: not a regular file")) << what;
            EXPECT_EQ(Text(out), "") << what;
        }
    }
}

// A signal while the runner map is made ends stalvo-report by that signal at once; the map file
// is left as it was (here: none), with no part of a new one beside it.
TEST(HostileFilesTest, ASignalWhileTheRunnerMapIsMadeEndsTheReportAndLeavesNoMapFile) {
    ScratchFolder dir;
    const std::string home = dir / "home";
    const std::string data = home + "/QuillmereData/Stalvo/Data";
    const std::string exec = home + "/QuillmereData/Stalvo/Exec";
    ASSERT_EQ(std::system(("'" + std::string(STALVO_DATA_TOOL) + "' synth '" + data +
                           "' --horses 200000 >/dev/null")
                              .c_str()),
              0);
    fs::create_directories(exec);
    const std::string out = dir / "out.txt";
    const std::string err = dir / "err.txt";
    const std::vector<std::string> args = {"--today", "2023-12-31", "--pick",
                                           "7",       "--records",  "ZZZ"};
    for (const int signal : {SIGTERM, SIGINT}) {
        const pid_t child = StartReport(args, home, out, err);
        // The block takes a few MiB; the map of 200,000 horses several times that while it is
        // made.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        bool making = false;
        int status = 0;
        while (!making && std::chrono::steady_clock::now() < deadline) {
            making = ResidentBytes(child) >= 8u << 20;
            ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "ended unasked: " << Text(err);
            std::this_thread::yield();
        }
        ASSERT_TRUE(making) << "the map was not being made within the deadline";
        ::kill(child, signal);
        const Ended ended = WaitWithDeadline(child, 30);
        ASSERT_TRUE(ended.inTime) << "signal " << signal << " did not end the report";
        EXPECT_TRUE(WIFSIGNALED(ended.status) && WTERMSIG(ended.status) == signal)
            << "status " << ended.status << ": " << Text(err);
        EXPECT_EQ(Text(out), "");
        EXPECT_TRUE(fs::is_empty(exec)) << "the interrupted run left a map file";
    }
    // Uninterrupted, the same run makes the file.
    const Ended whole = WaitWithDeadline(StartReport(args, home, out, err), 120);
    ASSERT_TRUE(whole.inTime && WIFEXITED(whole.status) && WEXITSTATUS(whole.status) == 0)
        << Text(err);
    EXPECT_TRUE(fs::is_regular_file(exec + "/Runners.map"));
}

// A field's list that is a pipe is read as standard input is, once a writer comes; one no writer
// ever opens waits until a signal ends the tool by that signal; one that goes on is refused
// after 1 MiB, with the little memory that takes; a device is refused as no regular file.
TEST(HostileFilesTest, AFieldsListFromAPipeOrADevice) {
    ScratchFolder dir;
    const std::string data = dir / "data";
    BuildDataSetFromFile(Fixture("two_runs.json"), data);
    const std::string out = dir / "out.txt";
    const std::string err = dir / "err.txt";
    const std::string pipe = dir / "list";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<std::string> field = {"--data",     data,    "--today",
                                            "2024-01-01", "--csv", "--field"};
    auto with = [&field](const std::string& list) {
        std::vector<std::string> args = field;
        args.push_back(list);
        return args;
    };

    const pid_t reader = StartReport(with(pipe), dir.path(), out, err);
    {
        std::ofstream writer(pipe, std::ios::binary);  // opens once the tool has it open
        writer << "silver dawn\n\nnot on file\n";
    }
    const Ended read = WaitWithDeadline(reader, 30);
    ASSERT_TRUE(read.inTime);
    EXPECT_TRUE(WIFEXITED(read.status) && WEXITSTATUS(read.status) == 0) << Text(err);
    EXPECT_THAT(Text(out), HasSubstr("\r\nSILVER DAWN,"));
    EXPECT_THAT(Text(out), HasSubstr("\r\nNOT ON FILE (not on file; nearest "));

    const pid_t waiting = StartReport(with(pipe), dir.path(), out, err);
    // The tool waits in its open of the pipe, which no one writes (the kernel's
    // wait_for_partner, in an open call): a signal ends it there.
    const auto inOpen = [waiting] {
        const std::string proc = "/proc/" + std::to_string(waiting) + "/";
        std::string channel;
        std::string call;
        std::ifstream(proc + "wchan") >> channel;
        std::ifstream(proc + "syscall") >> call;
        return channel == "wait_for_partner" || call == "257" || call == "2";
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!inOpen() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(inOpen()) << "the tool never waited in the pipe's open";
    ::kill(waiting, SIGTERM);
    const Ended stopped = WaitWithDeadline(waiting, 30);
    ASSERT_TRUE(stopped.inTime);
    EXPECT_TRUE(WIFSIGNALED(stopped.status) && WTERMSIG(stopped.status) == SIGTERM);

    // A device is no list, as it is no data file; a pipe that goes on is cut at 1 MiB.
    const Ended device = WaitWithDeadline(StartReport(with("/dev/zero"), dir.path(), out, err), 30);
    ASSERT_TRUE(device.inTime);
    EXPECT_TRUE(WIFEXITED(device.status) && WEXITSTATUS(device.status) == 2) << Text(err);
    EXPECT_THAT(Text(err), HasSubstr("/dev/zero: not a regular file"));
    EXPECT_EQ(Text(out), "");
    // The writer's writes once the tool has gone fail rather than end this program.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const pid_t endless = StartReport(with(pipe), dir.path(), out, err);
    {
        std::ofstream writer(pipe, std::ios::binary);
        const std::string lines(1 << 16, '\n');
        for (int i = 0; i < 64 && writer; ++i) {
            writer << lines << std::flush;
        }
    }
    const Ended cut = WaitWithDeadline(endless, 30);
    std::signal(SIGPIPE, previous);
    ASSERT_TRUE(cut.inTime);
    EXPECT_TRUE(WIFEXITED(cut.status) && WEXITSTATUS(cut.status) == 1) << Text(err);
    EXPECT_THAT(Text(err), HasSubstr("list: the list is longer than 1 MiB"));
    EXPECT_LT(cut.peakKb, 64 * 1024);
    EXPECT_EQ(Text(out), "");
}

}  // namespace
}  // namespace stalvo::datatool
