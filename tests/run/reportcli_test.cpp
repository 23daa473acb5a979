/*
 * Checks the report command line tool against a small data set: exit codes, output bytes, error
 * wording, picker listing and report file. Before each test the fixture builds the data set from
 * JSON inside a scratch profile folder, so the tests share no files. Most tests call the tool's
 * Main in process through Run, which hands it string streams, a profile folder and a terminal flag
 * and returns what it wrote. The last test starts the built program through a shell, which covers
 * what Run replaces: real exit statuses, redirected output and a real terminal.
 */
#include "tools/reportcli/report_cli.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/layout.h"
#include "tests/report/block_fixture.h"
#include "tests/run/run_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/writer.h"

namespace stalvo {
namespace {

using testing::FixturePath;
using testing::ReadFile;
using testing::WriteFile;

std::string SampleBytes() {
    return testing::SampleRunnerBytes();
}

// UTF-8 text ends its lines with a line feed, as the viewer's Ctrl+C has them; the report's own
// bytes keep CR LF.
std::string SampleUtf8() {
    // The two empty lines that open the block are put in front here; the drawing table supplies
    // the lines after them.
    std::string text = "\n\n";
    for (std::string_view line : testing::kSampleRunnerDrawing) {
        text += std::string(line) + "\n";
    }
    return text;
}

// Output and errors are kept apart, so that a test can demand that one of them is empty while the
// other is checked.
struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

class ReportCliTest : public ::testing::Test {
  protected:
    // The set goes where the tool looks by default when it is given only this profile folder, so a
    // test can reach it either through --data or through the profile. profile_ is already
    // constructed here, since members are initialised before the constructor's body runs.
    ReportCliTest() {
        datatool::BuildDataSetFromFile(FixturePath("sample_runner.json"),
                                       DataFolder(profile_.path()));
    }

    // Calls the tool as a shell would, but in process. By default there is no profile folder and
    // no terminal, so a test must pass --data or a profile to reach the data, and gets the
    // report's own bytes unless it asks otherwise.
    Result Run(std::vector<std::string> args, const std::string& profile = "",
               bool terminal = false) {
        // The program's name has to go in before the pointers are collected: argv points into
        // these strings, and a later insertion could move them. args is a copy, so the caller's
        // list stays as it was.
        args.insert(args.begin(), "stalvo-report");
        std::vector<const char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(arg.c_str());
        }
        std::ostringstream out;
        std::ostringstream err;
        Result result;
        result.code = reportcli::Main(static_cast<int>(argv.size()), argv.data(), out, err, profile,
                                      terminal);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    // Ends with a path separator; tests that want the bare folder name cut off the last character.
    std::string data() const { return DataFolder(profile_.path()); }

    test::ScratchFolder profile_{"stalvo-report"};
};

// Runs one command line per row. The codes are 0 for success, 1 for a name not on file with no
// pick left, 2 for a file or folder fault and 64 for a usage error.
TEST_F(ReportCliTest, ExitCodesAndOutput) {
    const std::string missing = profile_ / "missing";
    const std::string aFile = profile_ / "a file";
    WriteFile(aFile, "x");
    // Without its separator the path ends in "Data", which is the name the refusal of a folder
    // given as report file has to show.
    const std::string dataFolder = data().substr(0, data().size() - 1);
    // Never created, yet the expected refusal is about its length and not about a missing folder.
    // The length reported counts the separator added at the end: a 40-character prefix makes 340
    // characters here, and the message says 341.
    const std::string deep = profile_ / std::string(300, 'd');
    const struct {
        const char* what;
        std::vector<std::string> args;
        int code;
        // With exit code 0 an empty string means that the output is not compared, not that it must
        // be empty. With any other code the output must be empty.
        std::string out;
        // A part of the expected error text. Paths are matched by their tail, so the scratch
        // folder's own location does not matter.
        std::string errHas;
    } cases[] = {
        {"block as bytes",
         {"--data", data(), "--today", "2018-06-30", "sample runner"},
         0,
         SampleBytes(),
         ""},
        {"block for a terminal",
         {"--utf8", "--data", data(), "--today", "2018-06-30", "SAMPLE RUNNER"},
         0,
         SampleUtf8(),
         ""},
        {"data folder without separator",
         {"--data", data().substr(0, data().size() - 1), "--today", "2018-06-30", "SAMPLE RUNNER"},
         0,
         SampleBytes(),
         ""},
        {"picks followed",
         {"--data", data(), "--today", "2018-06-30", "--pick", "7", "--pick", "0", "AAA"},
         0,
         "",
         ""},
        {"empty name", {"--data", data(), ""}, 0, "", ""},
        {"latest race before the data", {"--data", data(), "LATE NEWS"}, 0, "", ""},
        {"blank picked line", {"--data", data(), "--pick", "0", "BETA"}, 0, "", ""},
        {"the last picker line", {"--data", data(), "--pick", "14", "BETA"}, 0, "", ""},
        {"no pick left", {"--data", data(), "BETA"}, 1, "", "stalvo-report: \"BETA\": not on file"},
        // After "--" a name may start with "-"; before it a lone "-" is no name.
        {"name after the end of the options",
         {"--data", data(), "--", "-alpha"},
         1,
         "",
         "stalvo-report: \"-ALPHA\": not on file"},
        {"lone - after the end of the options",
         {"--data", data(), "--", "-"},
         1,
         "",
         "stalvo-report: \"-\": not on file"},
        {"options before the end of the options only",
         {"--data", data(), "--pick", "7", "--", "--today"},
         0,
         "",
         ""},
        {"lone -", {"--data", data(), "-"}, 64, "", "stalvo-report: \"-\": unexpected argument"},
        {"picks left over", {"--data", data(), "--pick", "7", "--pick", "3", "AAAB"}, 0, "", ""},
        // One phrase for each fault of a file or folder, with the file or folder named.
        {"data folder missing",
         {"--data", missing, "SAMPLE RUNNER"},
         2,
         "",
         "missing: the folder is missing\n"},
        {"data folder a file", {"--data", aFile, "X"}, 2, "", "a file: not a folder\n"},
        {"data file missing",
         {"--data", profile_.path(), "X"},
         2,
         "",
         "CHART.MAP: the file is missing\n"},
        {"data folder longer than a data folder can be",
         {"--data", deep, "SAMPLE RUNNER"},
         2,
         "",
         deep + kPathSeparator +
             ": the path is too long (a data folder may be at most 255 characters long, this "
             "one has " +
             std::to_string(deep.size() + 1) + ")\n"},
        {"report folder missing",
         {"--data", data(), "--report", missing + "/F1Memo.txt", "X"},
         2,
         "",
         "missing: the folder is missing\n"},
        {"report file a folder",
         {"--data", data(), "--report", dataFolder, "X"},
         2,
         "",
         "Data: a folder, not a file\n"},
        {"pick out of range",
         {"--data", data(), "--pick", "15", "BETA"},
         64,
         "",
         "stalvo-report: --pick: \"15\" is not a picker line from 0 to 14 (try --help)\n"},
        {"pick below range", {"--data", data(), "--pick", "-1", "BETA"}, 64, "", "--pick"},
        {"pick not a number", {"--data", data(), "--pick", "x", "BETA"}, 64, "", "--pick: \"x\""},
        {"option without its value", {"--data"}, 64, "", "--data: the value is missing"},
        {"not a date",
         {"--data", data(), "--today", "2018-02-30", "X"},
         64,
         "",
         "--today: 2018-02-30 is not a date"},
        {"date without leading zeros",
         {"--data", data(), "--today", "2018-6-30", "X"},
         64,
         "",
         "--today"},
        {"no name", {"--data", data()}, 64, "", "NAME: the argument is missing"},
        {"unknown option and no name",
         {"--data", data(), "--bogus"},
         64,
         "",
         "stalvo-report: --bogus: unknown option (try --help)\n"},
        {"two names", {"--data", data(), "A", "B"}, 64, "", "\"B\": unexpected argument"},
        {"unknown option",
         {"--data", data(), "--colour", "X"},
         64,
         "",
         "stalvo-report: --colour: unknown option (try --help)\n"},
        {"bytes and utf8",
         {"--data", data(), "--utf8", "--bytes", "X"},
         64,
         "",
         "--utf8: cannot be given with --bytes"},
        {"bytes into a report file",
         {"--data", data(), "--bytes", "--report", profile_ / "r.txt", "X"},
         64,
         "",
         "--report: cannot be given with --bytes"},
        {"utf8 into a report file",
         {"--data", data(), "--utf8", "--report", profile_ / "r.txt", "X"},
         64,
         "",
         "--report: cannot be given with --utf8"},
        {"no profile folder and no --data", {"X"}, 64, "", "--data"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and c.what tells
    // which row failed.
    for (const auto& c : cases) {
        const Result result = Run(c.args);
        EXPECT_EQ(result.code, c.code) << c.what << "\n" << result.err;
        if (c.code != 0 || !c.out.empty()) {
            EXPECT_EQ(result.out, c.out) << c.what;
        }
        EXPECT_NE(result.err.find(c.errHas), std::string::npos) << c.what << "\n" << result.err;
        // Success must leave the error stream silent, also in rows whose output is not compared.
        if (c.code == 0) {
            EXPECT_EQ(result.err, "") << c.what;
        }
        // A refusal is one line in the tool's words, not the data layer's or a library's.
        if (c.code == 2 || c.code == 64) {
            // rfind with position 0 can match only at the start, so this is a prefix test. It also
            // catches an empty error text, for which the next check would hold: find gives npos,
            // and size() - 1 wraps round to the same value.
            EXPECT_EQ(result.err.rfind("stalvo-report: ", 0), 0u) << c.what;
            // The first line feed must be the last character, which makes the message exactly one
            // complete line. Code 1 is left out of this because the picker lines follow its
            // message.
            EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << c.what;
        }
        // Phrases that would show an inner message leaking through. The search is case-sensitive
        // and covers the whole error text, quoted arguments included, so a new row whose quoted
        // name held "INT" would fail here.
        for (const char* internal : {"File not found", "Invalid filename", "access denied",
                                     "excludes", "is required", "INT"}) {
            EXPECT_EQ(result.err.find(internal), std::string::npos) << c.what << ": " << internal;
        }
    }
}

// Decoded for a terminal, the report's own bytes elsewhere; --utf8 and --bytes force either.
TEST_F(ReportCliTest, DecodesForATerminalUnlessToldOtherwise) {
    // The fixed day keeps the expected block independent of the clock.
    const std::vector<std::string> run = {"--data", data(), "--today", "2018-06-30"};
    const struct {
        // Null stands for a run with neither option, where the terminal flag alone decides.
        const char* option;
        bool terminal;
        std::string out;
    } cases[] = {
        {nullptr, true, SampleUtf8()},    {nullptr, false, SampleBytes()},
        {"--bytes", true, SampleBytes()}, {"--bytes", false, SampleBytes()},
        {"--utf8", true, SampleUtf8()},   {"--utf8", false, SampleUtf8()},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = run;
        if (c.option != nullptr) {
            args.push_back(c.option);
        }
        args.push_back("SAMPLE RUNNER");
        const Result result = Run(args, "", c.terminal);
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.out, c.out) << (c.option ? c.option : "(none)") << " " << c.terminal;
    }
}

// A name that is not on file opens the picker around the place where it would sort, and --pick
// then takes the horse on the given line.
TEST_F(ReportCliTest, PicksLeadToTheHorseOnTheLine) {
    // AAA sorts before every name: line 7 is record 1, ALPHA; line 14 is record 8.
    const Result alpha = Run({"--data", data(), "--today", "2018-06-30", "--pick", "7", "AAA"});
    EXPECT_EQ(alpha.code, 0);
    EXPECT_NE(alpha.out.find("5^ALPHA   "), std::string::npos) << alpha.out;
    // ZZZ sorts after every name: the search stops on record 9 or just past it, so line 0 is
    // BRAVO or CHARLIE.
    const Result last = Run({"--data", data(), "--today", "2018-06-30", "--pick", "0", "ZZZ"});
    EXPECT_EQ(last.code, 0) << last.err;
    EXPECT_TRUE(last.out.find("BRAVO   ") != std::string::npos ||
                last.out.find("CHARLIE   ") != std::string::npos)
        << last.out;
}

// The name is given in lower case and comes back in capitals. The message takes the first line of
// the error text and the picker the fifteen after it.
TEST_F(ReportCliTest, NoPickLeftListsThePickerLines) {
    const Result missing = Run({"--data", data(), "beta"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "");
    std::istringstream lines(missing.err);
    std::string line;
    std::getline(lines, line);
    EXPECT_NE(line.find("\"BETA\""), std::string::npos) << line;
    std::vector<std::string> picker;
    while (std::getline(lines, line)) {
        picker.push_back(line);
    }
    // ASSERT ends the test here on a wrong count, because the loop below indexes all fifteen
    // lines.
    ASSERT_EQ(picker.size(), 15u) << missing.err;
    for (int i = 0; i < 15; ++i) {
        // Numbers are right-aligned in two columns and followed by two spaces: " 7  " and "12  ".
        const std::string number = (i < 10 ? " " : "") + std::to_string(i) + "  ";
        EXPECT_EQ(picker[i].substr(0, 2), i == 7 ? "> " : "  ") << picker[i];
        EXPECT_EQ(picker[i].substr(2, 4), number) << picker[i];
        // Two characters of marker, four of number and 24 of text make 30, on blank lines too.
        EXPECT_EQ(picker[i].size(), 30u) << picker[i];
    }
    // BETA sorts between ALPHA and BRAVO, and the search may stop on either neighbour.
    EXPECT_TRUE(picker[7].find("ALPHA") != std::string::npos ||
                picker[7].find("BRAVO") != std::string::npos)
        << picker[7];
    EXPECT_EQ(picker[0].substr(6), std::string(24, ' '));
}

// With --report the block goes into the file and nothing to standard output. The older text must
// be replaced, not added to.
TEST_F(ReportCliTest, ReportFileIsCreatedOrEmptiedFirst) {
    const std::string report = profile_ / "F1Memo.txt";
    WriteFile(report, "an older report that is longer than nothing");
    Result result =
        Run({"--data", data(), "--today", "2018-06-30", "--report", report, "SAMPLE RUNNER"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadFile(report), SampleBytes());
    // The file still holds the block from the first run. A name that is not found must leave it
    // empty, so that the old report cannot be taken for the answer.
    result = Run({"--data", data(), "--report", report, "BETA"});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(ReadFile(report), "");
}

// No --data here: the tool has to derive the data folder from the profile folder that Run passes
// on.
TEST_F(ReportCliTest, DataFolderDefaultsToTheProfile) {
    const Result result = Run({"--today", "2018-06-30", "SAMPLE RUNNER"}, profile_.path());
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, SampleBytes());
}

TEST_F(ReportCliTest, HelpAndVersion) {
    const Result help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* text :
         {"Usage: stalvo-report [OPTIONS] NAME\n", "--data DIR ", "--today YYYY-MM-DD",
          "--pick LINE ", "--report FILE ", "--version", "64  a usage error"}) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    }
    // The help must show the tool's own placeholders, such as DIR and LINE, and not bare type
    // names.
    for (const char* internal : {"TEXT", "INT"}) {
        EXPECT_EQ(help.out.find(internal), std::string::npos) << internal;
    }
    const Result version = Run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("stalvo-report ") + STALVO_VERSION + "\n");
}

// Through a POSIX shell; under Wine the program itself is compared with the Linux one's
// output by tests/wine/same_reports.sh instead.
#ifndef _WIN32
TEST_F(ReportCliTest, TheProgramItself) {
    const std::string out = profile_ / "out";
    const std::string err = profile_ / "err";
    // Returns the program's exit code. Each run overwrites both files, so they have to be read
    // before the next one.
    const auto run = [&](const std::string& args) {
        // The single quotes keep paths with spaces in one piece. Standard output is a file here,
        // so without --utf8 the program writes the report's own bytes.
        const std::string command =
            std::string("'") + STALVO_REPORT_TOOL + "' " + args + " >'" + out + "' 2>'" + err + "'";
        // system() returns a wait status, not the exit code itself. A program ended by a signal
        // has no exit code and gives -1, which matches no expected value.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("--data '" + data() + "' --today 2018-06-30 'Sample Runner'"), 0);
    EXPECT_EQ(ReadFile(out), SampleBytes());
    EXPECT_EQ(run("--utf8 --data '" + data() + "' --today 2018-06-30 'SAMPLE RUNNER'"), 0);
    EXPECT_EQ(ReadFile(out), SampleUtf8());
    EXPECT_EQ(run("--data '" + data() + "' BETA"), 1);
    EXPECT_EQ(ReadFile(out), "");
    EXPECT_NE(ReadFile(err).find("> "), std::string::npos);
    // data() ends with a separator, so this names a folder inside the data folder that does not
    // exist.
    EXPECT_EQ(run("--data '" + data() + "missing' BETA"), 2);
    EXPECT_EQ(run("--pick 99 BETA"), 64);
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(ReadFile(out).find("--pick"), std::string::npos);
    EXPECT_NE(ReadFile(out).find("64  a usage error"), std::string::npos);
    // On a terminal (a pseudo-terminal made by script(1)) the block comes decoded.
    if (std::system("command -v script >/dev/null") == 0) {
        // -e makes script pass on the program's exit status, without which the check for 0 would
        // say nothing about the tool. The redirection applies to script's own output; the tool
        // itself still writes to the pseudo-terminal.
        const std::string command =
            "script -qec \"'" + std::string(STALVO_REPORT_TOOL) + "' --data '" + data() +
            "' --today 2018-06-30 'SAMPLE RUNNER'\" /dev/null >'" + out + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        // Only part of one line is looked for, since a terminal commonly turns each line feed into
        // CR LF and the whole text would then differ from SampleUtf8(). The box characters show
        // that the block was decoded.
        EXPECT_NE(ReadFile(out).find("SAMPLE RUNNER              ┌────────┬"), std::string::npos)
            << ReadFile(out);
    }
}
#endif

}  // namespace
}  // namespace stalvo
