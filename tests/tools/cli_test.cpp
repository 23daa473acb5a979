// The program itself: its subcommands, messages and exit codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/tools/test_files.h"

namespace stalvo::datatool {
namespace {

using ::testing::HasSubstr;
using namespace stalvo::datatool::testing;

struct Result {
    int code;
    std::string out;
    std::string err;
};

// Runs stalvo-data with the arguments (already quoted) and collects both output streams.
Result RunTool(const ScratchFolder& dir, const std::string& arguments) {
    const std::string out = dir / "stdout.txt";
    const std::string err = dir / "stderr.txt";
    const std::string command =
        std::string("'") + STALVO_DATA_TOOL + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    const auto text = [](const std::string& path) {
        const auto bytes = FileBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text(out), text(err)};
}

TEST(CliTest, BuildCheckDumpAndBuildAgain) {
    ScratchFolder dir;
    const std::string set = dir / "set";
    EXPECT_EQ(RunTool(dir, "build '" + Fixture("two_runs.json") + "' '" + set + "'").code, 0);
    const Result check = RunTool(dir, "check '" + set + "'");
    EXPECT_EQ(check.code, 0);
    EXPECT_THAT(check.out, HasSubstr("no faults found"));

    const Result dump = RunTool(dir, "dump --json '" + set + "'");
    ASSERT_EQ(dump.code, 0) << dump.err;
    WriteBytes(dir / "dumped.json", {dump.out.begin(), dump.out.end()});
    EXPECT_EQ(RunTool(dir, "build '" + (dir / "dumped.json") + "' '" + (dir / "again") + "'").code,
              0);
    for (const char* name : kDataFiles) {
        EXPECT_EQ(FileBytes(set + "/" + name), FileBytes(dir / "again/" + name)) << name;
    }
    EXPECT_THAT(RunTool(dir, "dump '" + set + "'").out, HasSubstr("MISS O'HARA"));
}

TEST(CliTest, ExitCodesAndMessages) {
    ScratchFolder dir;
    WriteBytes(dir / "bad.json",
               {'{', '"', 'h', 'o', 'r', 's', 'e', 's', '"', ':', '[', '{', '}', ']', '}'});
    const std::string s = "'" + (dir / "s") + "'";
    ASSERT_EQ(RunTool(dir, "synth " + s + " --horses 50 --seed 3 --end 2019-02-28").code, 0);
    const struct {
        std::string args;
        int code;
        std::string errHas;
    } cases[] = {
        {"build '" + (dir / "bad.json") + "' '" + (dir / "out") + "'", 1,
         "bad.json: horse 1: \"name\" is missing"},
        {"build '" + (dir / "none.json") + "' '" + (dir / "out") + "'", 2, "cannot open"},
        {"check '" + (dir / "nowhere") + "'", 2, "does not exist"},
        {"dump '" + (dir / "nowhere") + "'", 2, "does not exist"},
        {"check " + s, 0, ""},
        {"frobnicate", 64,
         "stalvo-data: unknown subcommand \"frobnicate\"; the subcommands are build, synth, "
         "check or dump (try --help)"},
        {"", 64, "a subcommand is required"},
        {"build --colour a b", 64, "unknown option \"--colour\""},
        {"--colour=red check " + s, 64, "unknown option \"--colour\""},
        {"check " + s + " extra", 64, "unexpected argument \"extra\""},
        {"build a", 64, "DATA_DIR is required"},
        {"synth " + s + " --horses 0", 64, "--horses"},
        {"synth " + s + " --horses many", 64, "--horses"},
        {"synth " + s + " --horses 50 --end 2019-02-30", 64, "--end: 2019-02-30 is not a date"},
        {"synth " + s + " --horses 50 --end 2019-2-3", 64, "not a date of the form YYYY-MM-DD"},
        {"synth " + s + " --horses 50 --end 1980-01-01", 64, "--end"},
        {"--help", 0, ""},
    };
    for (const auto& c : cases) {
        const Result result = RunTool(dir, c.args);
        EXPECT_EQ(result.code, c.code) << c.args << "\n" << result.err;
        EXPECT_THAT(result.err, HasSubstr(c.errHas)) << c.args;
    }
    // Usage errors come before anything is written.
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));

    WriteBytes(dir / "s/HORSE.MAP", {});
    const Result faulty = RunTool(dir, "check " + s);
    EXPECT_EQ(faulty.code, 1);
    EXPECT_THAT(faulty.out, HasSubstr("HORSE.MAP: the file holds no header record"));
    EXPECT_THAT(faulty.out, HasSubstr("1 fault found in 8 files"));
}

TEST(CliTest, HelpShowsTheExitCodes) {
    ScratchFolder dir;
    const Result help = RunTool(dir, "--help");
    for (const char* line : {"0   done", "1   not found or faults found",
                             "2   an input/output error", "64  a usage error"}) {
        EXPECT_THAT(help.out, HasSubstr(line));
    }
}

// Piped, the tools say nothing on standard error and end with their summary line.
TEST(CliTest, SummaryLinesAndNoProgressWhenPiped) {
    ScratchFolder dir;
    const Result build =
        RunTool(dir, "build '" + Fixture("two_runs.json") + "' '" + (dir / "b") + "'");
    EXPECT_EQ(build.err, "");
    EXPECT_THAT(build.out, ::testing::MatchesRegex(".*/b: 6 horses, 4 races; 8 files, 1,242 bytes "
                                                   "written in [0-9]+\\.[0-9] s\n"));
    const Result synth = RunTool(dir, "synth '" + (dir / "s") + "' --horses 1200");
    EXPECT_EQ(synth.err, "");
    EXPECT_THAT(synth.out, ::testing::MatchesRegex(".*/s: 1,200 horses, [0-9,]+ races; 8 files, "
                                                   "[0-9,]+ bytes written in [0-9.]+ s\n"));
    const Result check = RunTool(dir, "check '" + (dir / "b") + "'");
    EXPECT_EQ(check.err, "");
    EXPECT_THAT(check.out,
                ::testing::MatchesRegex(".*/b: no faults found in 8 files, 1,242 bytes \\(6 "
                                        "horses, 4 races in CHART.MAP\\), [0-9.]+ s\n"));
}

// On a terminal (a pseudo-terminal made by script(1)) progress shows on one rewritten line.
TEST(CliTest, ProgressOnATerminal) {
    if (std::system("command -v script >/dev/null") != 0) {
        GTEST_SKIP() << "no script(1) to make a terminal";
    }
    ScratchFolder dir;
    const std::string log = dir / "terminal.txt";
    const std::string command = "script -qec \"'" + std::string(STALVO_DATA_TOOL) + "' synth '" +
                                (dir / "s") + "' --horses 2000 >/dev/null\" '" + log +
                                "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The log holds script's own "Script started/done" lines around what the terminal got.
    const auto bytes = FileBytes(log);
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> shown;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Script ", 0) != 0) {
            shown.push_back(line);
        }
    }
    ASSERT_EQ(shown.size(), 1u) << "progress takes a single line";
    EXPECT_THAT(shown[0], HasSubstr("\rgenerating race days  1,432 of 2,921  49%"));
    EXPECT_THAT(shown[0], HasSubstr("\rwriting  "));
    EXPECT_THAT(shown[0], HasSubstr("100%"));
}

}  // namespace
}  // namespace stalvo::datatool

namespace stalvo::datatool {
namespace {

// stalvo_data_set() in CMake built two_runs.json at build time.
TEST(CliTest, DataSetBuiltByCMakeIsThere) {
    ScratchFolder dir;
    const Result check = RunTool(dir, std::string("check '") + STALVO_BUILT_TWO_RUNS + "'");
    EXPECT_EQ(check.code, 0) << check.out;
    EXPECT_EQ(FileBytes(std::string(STALVO_BUILT_TWO_RUNS) + "HORSE.IDX").size(), 7u * 32);
}

}  // namespace
}  // namespace stalvo::datatool
