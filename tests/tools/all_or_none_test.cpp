// A build replaces all eight files or none, and leaves no temporary file on any way out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "tests/support/scratch_folder.h"
#include "tests/tools/test_files.h"
#include "tools/cli/interrupt.h"
#include "tools/datatool/staged_set.h"
#include "tools/datatool/writer.h"

namespace stalvo::datatool {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using namespace stalvo::datatool::testing;

using Snapshot = std::map<std::string, std::vector<std::uint8_t>>;

// Every entry of the folder with its bytes (folders as empty), so that any change shows.
Snapshot Take(const std::string& folder) {
    Snapshot snapshot;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        snapshot[name] = entry.is_regular_file() ? FileBytes(entry.path().string())
                                                 : std::vector<std::uint8_t>{};
    }
    return snapshot;
}

std::string Names(const Snapshot& snapshot) {
    std::string names;
    for (const auto& [name, bytes] : snapshot) {
        names += name + " ";
    }
    return names;
}

// A set from one fixture, then a build of another that must fail and change nothing.
class AllOrNoneTest : public ::testing::Test {
  protected:
    AllOrNoneTest() { BuildDataSetFromFile(Fixture("one_horse.json"), dir_ / "set"); }

    std::string set() const { return dir_ / "set/"; }

    void ExpectFailedBuildChangesNothing(const std::string& messageHas) {
        const Snapshot before = Take(set());
        try {
            BuildDataSetFromFile(Fixture("two_runs.json"), set());
            ADD_FAILURE() << "the build went through";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(messageHas));
        }
        const Snapshot after = Take(set());
        EXPECT_EQ(Names(after), Names(before));
        EXPECT_TRUE(after == before) << "a file changed";
    }

    ScratchFolder dir_;
};

TEST_F(AllOrNoneTest, AFolderOrAPipeWhereAFileBelongsStopsTheBuildBeforeAnythingIsWritten) {
    fs::remove(set() + "HORSE.MAP");
    fs::create_directory(set() + "HORSE.MAP");
    ExpectFailedBuildChangesNothing(set() + "HORSE.MAP: a folder, not a file; nothing was changed");
    fs::remove(set() + "HORSE.MAP");
    ASSERT_EQ(::mkfifo((set() + "HORSE.MAP").c_str(), 0600), 0);
    // In the words the tools use for a pipe or a device everywhere else.
    ExpectFailedBuildChangesNothing(set() + "HORSE.MAP: not a regular file; nothing was changed");
}

#ifdef STALVO_FAIL_SYNC_LIBRARY
// The last steps of each new file, its flush and its fsync, fail (the fflush with its bytes kept,
// so that the close then succeeds): the program says so, exits 2 and keeps the old set whole,
// for build and synth alike.
TEST_F(AllOrNoneTest, AFailedFlushOrFsyncAtTheEndKeepsTheOldSetEvenWhenTheCloseSucceeds) {
    const Snapshot before = Take(set());
    const std::string err = dir_ / "stderr.txt";
    const struct {
        const char* failing;
        std::string command;
    } cases[] = {
        {"fsync", "build '" + Fixture("two_runs.json") + "' '" + set() + "'"},
        {"fflush", "build '" + Fixture("two_runs.json") + "' '" + set() + "'"},
        {"fsync", "synth '" + set() + "' --horses 50"},
        {"fflush", "synth '" + set() + "' --horses 50"},
    };
    for (const auto& c : cases) {
        // The sanitizers' run-time would have itself first among the libraries.
        const std::string line =
            std::string("ASAN_OPTIONS=verify_asan_link_order=0 STALVO_FAIL_SYNC=") + c.failing +
            " LD_PRELOAD='" + STALVO_FAIL_SYNC_LIBRARY + "' '" + STALVO_DATA_TOOL + "' " +
            c.command + " >/dev/null 2>'" + err + "'";
        const int status = std::system(line.c_str());
        const auto bytes = FileBytes(err);
        const std::string said(bytes.begin(), bytes.end());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2)
            << c.failing << ": " << c.command << "\n"
            << said;
        EXPECT_THAT(said, HasSubstr(": cannot be written: input/output error; the old files were "
                                    "kept\n"))
            << c.failing << ": " << c.command;
        EXPECT_TRUE(Take(set()) == before) << c.failing << ": " << c.command << ": the set changed";
    }
    // Without a failing call the same library changes nothing.
    const std::string line = std::string("LD_PRELOAD='") + STALVO_FAIL_SYNC_LIBRARY +
                             "' ASAN_OPTIONS=verify_asan_link_order=0 '" + STALVO_DATA_TOOL +
                             "' build '" + Fixture("two_runs.json") + "' '" + set() +
                             "' >/dev/null";
    EXPECT_EQ(std::system(line.c_str()), 0);
    EXPECT_FALSE(Take(set()) == before);
}
#endif

TEST_F(AllOrNoneTest, AReadOnlyFolderIsLeftAsItWas) {
    if (::geteuid() == 0) {
        // Root writes into a folder without write permission; an immutable folder stops it.
        if (std::system(("chattr +i '" + set() + "' 2>/dev/null").c_str()) != 0) {
            GTEST_SKIP() << "running as root on a file system without chattr";
        }
    } else {
        fs::permissions(set(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    ExpectFailedBuildChangesNothing(dir_ / "set" + ": cannot be written into: ");
    if (::geteuid() == 0) {
        EXPECT_EQ(std::system(("chattr -i '" + set() + "'").c_str()), 0);
    }
    fs::permissions(set(), fs::perms::owner_all);
}

TEST_F(AllOrNoneTest, AFailedRenamePutsEveryFileBack) {
    // The old set lacks trainer.MAP: after the failure it must lack it again.
    fs::remove(set() + "trainer.MAP");
    const Snapshot before = Take(set());
    const fs::path staging = dir_ / "staging";
    fs::create_directory(staging);
    for (const std::string& name : DataFileNames()) {
        WriteBytes((staging / name).string(), {'n', 'e', 'w'});
    }
    std::vector<std::string> renamed;
    for (const std::string failAt : {"HORSE.MAP", "trainer.MAP"}) {
        int moves = 0;
        const RenameFile failing = [&](const fs::path& from, const fs::path& to,
                                       std::error_code& error) {
            if (to.filename() == failAt && from.filename() == failAt) {
                error = std::make_error_code(std::errc::io_error);
                return;
            }
            ++moves;
            MoveOver(from, to, error);
        };
        try {
            CommitFiles(staging, set(), DataFileNames(), failing);
            ADD_FAILURE() << "the commit went through";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr("/" + failAt + ": cannot be replaced: "));
            EXPECT_THAT(error.what(), HasSubstr("the old files were kept"));
        }
        EXPECT_GT(moves, 0) << failAt;
        EXPECT_TRUE(Take(set()) == before) << failAt << ": " << Names(Take(set()));
        // The files moved and back again are staged anew for the next round.
        for (const std::string& name : DataFileNames()) {
            WriteBytes((staging / name).string(), {'n', 'e', 'w'});
            fs::remove(staging / (name + ".old"));
        }
    }
}

// A commit that fails and whose putting back fails too: the staging folder, which holds the old
// files, stays, and the message says where it is. And a rollback takes away a file that the new
// set brought where the old set had none.
TEST_F(AllOrNoneTest, AFailedPuttingBackKeepsTheStagingFolderAndARollbackRemovesWhatWasNew) {
    const struct {
        const char* name;
        bool putBackFails;
    } cases[] = {{"putting back fails", true}, {"putting back works", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildDataSetFromFile(Fixture("one_horse.json"), set());
        fs::remove(set() + "CHART.MAP");  // the old set has none
        const Snapshot before = Take(set());
        fs::path staging;
        try {
            StagedSet staged(set());
            staging = staged.Staged("CHART.IDX").parent_path();
            for (const std::string& name : DataFileNames()) {
                WriteBytes(staged.Staged(name).string(), {'n', 'e', 'w'});
            }
            staged.Commit([&](const fs::path& from, const fs::path& to, std::error_code& error) {
                const bool back = from.extension() == ".old";
                if (to.filename() == "HORSE.MAP" || (back && c.putBackFails)) {
                    error = std::make_error_code(std::errc::io_error);
                    return;
                }
                MoveOver(from, to, error);
            });
            ADD_FAILURE() << "the commit went through";
        } catch (const StagingKept& error) {
            EXPECT_TRUE(c.putBackFails) << error.what();
            EXPECT_THAT(error.what(), HasSubstr("the old files could not all be put back: they "
                                                "are in " +
                                                staging.string()));
        } catch (const std::runtime_error& error) {
            EXPECT_FALSE(c.putBackFails) << error.what();
            EXPECT_THAT(error.what(), HasSubstr("the old files were kept"));
        }
        if (c.putBackFails) {
            EXPECT_TRUE(fs::exists(staging / "CHART.IDX.old"));
            EXPECT_EQ(FileBytes((staging / "CHART.IDX.old").string()), before.at("CHART.IDX"));
            fs::remove_all(staging);
        } else {
            EXPECT_FALSE(fs::exists(staging));
            EXPECT_FALSE(fs::exists(set() + "CHART.MAP")) << "the new set's file stayed";
            EXPECT_TRUE(Take(set()) == before) << Names(Take(set()));
        }
    }
}

TEST_F(AllOrNoneTest, ASuccessfulBuildKeepsOtherFilesAndLeavesNoTemporaryFile) {
    WriteBytes(set() + "notes.txt", {'k', 'e', 'e', 'p'});
    BuildDataSetFromFile(Fixture("two_runs.json"), set());
    ScratchFolder expected;
    BuildDataSetFromFile(Fixture("two_runs.json"), expected.path());
    Snapshot want = Take(expected.path());
    want["notes.txt"] = {'k', 'e', 'e', 'p'};
    const Snapshot got = Take(set());
    EXPECT_EQ(Names(got), Names(want));
    EXPECT_TRUE(got == want);
}

struct ToolRun {
    int code;
    std::string err;
};

// The program in a child shell with `limits` (ulimit commands) set first.
ToolRun RunToolLimited(const ScratchFolder& dir, const std::string& limits,
                       const std::string& arguments) {
    const std::string err = dir / "stderr.txt";
    const std::string command =
        limits + "; exec '" + STALVO_DATA_TOOL + "' " + arguments + " >/dev/null 2>'" + err + "'";
    const int status = std::system(("sh -c \"" + command + "\"").c_str());
    const auto bytes = FileBytes(err);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(bytes.begin(), bytes.end())};
}

TEST_F(AllOrNoneTest, AWriteThatFailsForWantOfSpaceChangesNothing) {
    const Snapshot before = Take(set());
    // 64 blocks (32 or 64 KiB, by the shell's block size) hold the small files but not CHART.IDX.
    const ToolRun run = RunToolLimited(dir_, "ulimit -f 64", "synth --horses 3000 '" + set() + "'");
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_THAT(run.err, HasSubstr("CHART.IDX: cannot be written: file too large; the old files "
                                   "were kept\n"));
    EXPECT_TRUE(Take(set()) == before) << Names(Take(set()));
}

// Ctrl-C while the files are written: the program removes the staging folder, says that the old
// set is unchanged and ends by the signal. Should the signal come during the moves, they are
// finished first, and the line says that the new set is whole; it ends by the signal all the
// same. Either way no temporary file is left.
TEST_F(AllOrNoneTest, AnInterruptedBuildSaysWhatItLeftAndEndsByTheSignal) {
    const Snapshot before = Take(set());
    const std::string errPath = dir_ / "stderr.txt";
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(quiet, 1);
        ::dup2(err, 2);
        ::execl(STALVO_DATA_TOOL, STALVO_DATA_TOOL, "synth", "--horses", "100000", set().c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait for the staging folder, then interrupt.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(100);
    bool staging = false;
    while (!staging && std::chrono::steady_clock::now() < deadline) {
        for (const auto& entry : fs::directory_iterator(set())) {
            staging = staging || entry.path().filename().string().rfind(".stalvo-data-", 0) == 0;
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "ended before it wrote anything";
        std::this_thread::yield();
    }
    ASSERT_TRUE(staging) << "no staging folder within the deadline";
    ::kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const Snapshot after = Take(set());
    const auto errBytes = FileBytes(errPath);
    const std::string err(errBytes.begin(), errBytes.end());
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status) << ": " << err;
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_EQ(Names(after), Names(before)) << "the old or the new set, and nothing else";
    if (after == before) {
        EXPECT_THAT(err, HasSubstr("holds the old set, unchanged")) << err;
    } else {
        EXPECT_THAT(err, HasSubstr("holds the new set, whole")) << err;
    }
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// The system call process `pid` waits in and its first argument, as /proc/<pid>/syscall tells
// them; nullopt while it runs or when the system does not tell.
struct Waiting {
    long call = -1;
    std::string first;
};
std::optional<Waiting> WaitingIn(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    std::string call;
    Waiting waiting;
    if (!(in >> call >> waiting.first) ||
        call.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    waiting.call = std::stol(call);
    return waiting;
}

// A build whose source is a pipe waits for its writer, and Ctrl-C ends that wait at once, by
// the signal, with the old set as it was: nothing is made before the source is read. The pipe
// is standard input (waiting in a read) or a FIFO named by its path (waiting in its open).
TEST_F(AllOrNoneTest, CtrlCEndsABuildWaitingForItsSource) {
    if (!std::ifstream("/proc/self/syscall")) {
        GTEST_SKIP() << "the system does not say which call a process waits in";
    }
    const std::string fifo = dir_ / "source.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* source;
        bool (*waits)(const Waiting&);
    } cases[] = {
        {"-", [](const Waiting& w) { return w.call == SYS_read && w.first == "0x0"; }},
        {fifo.c_str(), [](const Waiting& w) { return w.call == SYS_openat || w.call == SYS_open; }},
    };
    const auto until = [](std::chrono::seconds limit, auto done) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        return done();
    };
    for (const auto& c : cases) {
        const Snapshot before = Take(set());
        int source[2];
        ASSERT_EQ(::pipe(source), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::dup2(source[0], 0);
            ::close(source[0]);
            ::close(source[1]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execl(STALVO_DATA_TOOL, STALVO_DATA_TOOL, "build", c.source, set().c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(source[0]);
        int status = 0;
        pid_t ended = 0;
        bool waiting = false;
        until(std::chrono::seconds(30), [&] {
            ended = ::waitpid(child, &status, WNOHANG);
            const std::optional<Waiting> in = WaitingIn(child);
            waiting = in && c.waits(*in);
            return ended != 0 || waiting;
        });
        if (ended == 0 && !waiting) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        if (ended != 0 || !waiting) {
            ::close(source[1]);
            FAIL() << c.source << ": not waiting for its source";
        }
        // The writer stays open: the source neither comes nor ends.
        ::kill(child, SIGINT);
        const bool gone = until(std::chrono::seconds(30), [&] {
            ended = ended != 0 ? ended : ::waitpid(child, &status, WNOHANG);
            return ended != 0;
        });
        if (!gone) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        ::close(source[1]);
        ASSERT_TRUE(gone) << c.source << ": Ctrl-C did not end a build waiting for its source";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << c.source;
        EXPECT_TRUE(Take(set()) == before) << c.source << ": " << Names(Take(set()));
    }
}

// A signal that comes while the new files are moved into place is held until the last of
// them: the commit is finished, and the interruption names the new set as whole.
TEST_F(AllOrNoneTest, ASignalDuringTheMovesFinishesThemFirst) {
    const Snapshot before = Take(set());
    EXPECT_EXIT(
        {
            cli::CatchInterrupts();
            const cli::HoldInterrupts hold;
            try {
                StagedSet staged(set());
                for (const std::string& name : DataFileNames()) {
                    WriteBytes(staged.Staged(name).string(), {'n', 'e', 'w'});
                }
                std::raise(SIGTERM);
                staged.Commit();
            } catch (const cli::Interrupted& interrupted) {
                std::fprintf(stderr, "%s\n", interrupted.left().c_str());
                cli::EndByInterrupt();
            }
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "holds the new set, whole");
    const Snapshot after = Take(set());
    EXPECT_EQ(Names(after), Names(before));
    for (const std::string& name : DataFileNames()) {
        EXPECT_EQ(after.at(name), (std::vector<std::uint8_t>{'n', 'e', 'w'})) << name;
    }
}

}  // namespace
}  // namespace stalvo::datatool
