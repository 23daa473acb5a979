// The program itself: its subcommands, messages and exit codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>

#include "tests/tools/test_files.h"
#include "tools/datatool/scratch_folder.h"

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
    const Result bad = RunTool(dir, "build '" + (dir / "bad.json") + "' '" + (dir / "out") + "'");
    EXPECT_EQ(bad.code, 1);
    EXPECT_THAT(bad.err, HasSubstr("bad.json: horse 1: \"name\" is missing"));

    const Result missing =
        RunTool(dir, "build '" + (dir / "none.json") + "' '" + (dir / "out") + "'");
    EXPECT_EQ(missing.code, 2);
    EXPECT_THAT(missing.err, HasSubstr("cannot open"));

    EXPECT_EQ(RunTool(dir, "check '" + (dir / "nowhere") + "'").code, 2);
    EXPECT_EQ(RunTool(dir, "dump '" + (dir / "nowhere") + "'").code, 2);

    const Result synth =
        RunTool(dir, "synth '" + (dir / "s") + "' --horses 50 --seed 3 --end 2019-02-30");
    EXPECT_EQ(synth.code, 1);
    EXPECT_THAT(synth.err, HasSubstr("\"2019-02-30\" is not a date"));
    EXPECT_EQ(
        RunTool(dir, "synth '" + (dir / "s") + "' --horses 50 --seed 3 --end 2019-02-28").code, 0);
    const Result check = RunTool(dir, "check '" + (dir / "s") + "'");
    EXPECT_EQ(check.code, 0) << check.out;

    WriteBytes(dir / "s/HORSE.MAP", {});
    const Result faulty = RunTool(dir, "check '" + (dir / "s") + "'");
    EXPECT_EQ(faulty.code, 1);
    EXPECT_THAT(faulty.out, HasSubstr("HORSE.MAP: the file holds no header record"));

    EXPECT_NE(RunTool(dir, "frobnicate").code, 0);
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
