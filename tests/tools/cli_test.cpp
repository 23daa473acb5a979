// The program itself: its subcommands, messages and exit codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

// The exit code is -1 when the command's shell did not exit normally, a value no test expects, so
// such a run fails the comparison of its code.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// Runs a shell command and collects both output streams.
Result RunCommand(const ScratchFolder& dir, const std::string& line) {
    // The two capture files have fixed names in the scratch folder, so each run overwrites those
    // of the run before. A Result holds copies of their text and therefore stays good after later
    // runs.
    const std::string out = dir / "stdout.txt";
    const std::string err = dir / "stderr.txt";
    // The redirections come last and so bind to the last command of the line. In "cat x | tool" it
    // is the tool's output that is collected, not that of cat. The paths stand in single quotes,
    // so the scratch folder's own path must not contain one.
    const std::string command = line + " >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    const auto text = [](const std::string& path) {
        const auto bytes = FileBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    // std::system returns a wait status, not an exit code. WEXITSTATUS has a meaning only once
    // WIFEXITED holds, hence the test before it.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text(out), text(err)};
}

// Runs stalvo-data with the arguments (already quoted), after `prefix` (a command that runs it).
Result RunAs(const ScratchFolder& dir, const std::string& prefix, const std::string& arguments) {
    // The prefix is left unquoted so that the shell reads it as syntax: "cat f | " feeds the tool
    // through a pipe, and a command with options runs it as its argument. It must bring its own
    // trailing space. Only the tool's path is quoted here, so callers quote the paths within their
    // arguments.
    return RunCommand(dir, prefix + "'" + STALVO_DATA_TOOL + "' " + arguments);
}

// With an empty prefix the tool is the first command of the line. Shell syntax in the arguments
// still works, which is how a test appends "</dev/null" to them.
Result RunTool(const ScratchFolder& dir, const std::string& arguments) {
    return RunAs(dir, "", arguments);
}

// A round trip: build a set from JSON, dump it as JSON, build a second set from that dump and
// compare the two byte for byte. Anything that the dump drops or alters and the files record shows
// up as a difference, without the test knowing the file formats.
TEST(CliTest, BuildCheckDumpAndBuildAgain) {
    ScratchFolder dir;
    const std::string set = dir / "set";
    EXPECT_EQ(RunTool(dir, "build '" + Fixture("two_runs.json") + "' '" + set + "'").code, 0);
    const Result check = RunTool(dir, "check '" + set + "'");
    EXPECT_EQ(check.code, 0);
    EXPECT_THAT(check.out, HasSubstr("no faults found"));

    // Fatal on failure, unlike the checks before it, because the second build takes this output as
    // its source. The tool's own message is printed to say why the dump failed.
    const Result dump = RunTool(dir, "dump --json '" + set + "'");
    ASSERT_EQ(dump.code, 0) << dump.err;
    WriteBytes(dir / "dumped.json", {dump.out.begin(), dump.out.end()});
    EXPECT_EQ(RunTool(dir, "build '" + (dir / "dumped.json") + "' '" + (dir / "again") + "'").code,
              0);
    // The file's name is attached to each comparison, since a bare mismatch of byte vectors would
    // not tell which file differs.
    for (const char* name : kDataFiles) {
        EXPECT_EQ(FileBytes(set + "/" + name), FileBytes(dir / "again/" + name)) << name;
    }
    EXPECT_THAT(RunTool(dir, "dump '" + set + "'").out, HasSubstr("MISS O'HARA"));
}

// One table of command lines, run in order against one scratch folder. Exit 1 stands for faults in
// the data, 2 for files and folders that cannot be used, and 64 for a wrong command line. The
// cases share their inputs: "s" must stay a sound set to the end, and "out" must never come into
// being, as both are looked at again after the loop.
TEST(CliTest, ExitCodesAndMessages) {
    ScratchFolder dir;
    // Valid JSON, {"horses":[{}]}, so the parser accepts it and the complaint is about the
    // content: the first horse has no name.
    WriteBytes(dir / "bad.json",
               {'{', '"', 'h', 'o', 'r', 's', 'e', 's', '"', ':', '[', '{', '}', ']', '}'});
    WriteBytes(dir / "broken.json", {'{', 'b', 'a', 'd'});
    const std::string s = "'" + (dir / "s") + "'";
    // The name alone has 255 characters, so with the scratch folder in front of it the path is
    // over the limit for a data folder. A synth into it that ends with 2 and not 64 shows that its
    // options were accepted first.
    const std::string deep = "'" + (dir / std::string(255, 'd')) + "'";
    // Fatal on failure, because the check cases below and the damaged set at the end of the test
    // all need this set.
    ASSERT_EQ(RunTool(dir, "synth " + s + " --horses 50 --seed 3 --end 2019-02-28").code, 0);
    // The text need only occur somewhere in standard error, and an empty one matches whatever is
    // there, so the cases with exit 0 are judged by their code. A text that ends in "\n" also pins
    // the end of the message: nothing may follow the phrase on that line.
    const struct {
        std::string args;
        int code;
        std::string errHas;
    } cases[] = {
        // A source with faults.
        {"build '" + (dir / "bad.json") + "' '" + (dir / "out") + "'", 1,
         "bad.json: horse 1: \"name\" is missing"},
        {"build '" + (dir / "broken.json") + "' '" + (dir / "out") + "'", 1,
         "broken.json: the source is not valid JSON at line 1, column 2: syntax error"},
        // Files and folders that are not there or not what they must be: one phrase each.
        {"build '" + (dir / "none.json") + "' '" + (dir / "out") + "'", 2,
         "stalvo-data: " + (dir / "none.json") + ": the file is missing\n"},
        {"build '" + (dir / "nowhere/a.json") + "' '" + (dir / "out") + "'", 2,
         "stalvo-data: " + (dir / "nowhere") + ": the folder is missing\n"},
        {"build '" + (dir / "s") + "' '" + (dir / "out") + "'", 2,
         "stalvo-data: " + (dir / "s") + ": a folder, not a file\n"},
        {"build '" + Fixture("two_runs.json") + "' '" + (dir / "bad.json") + "'", 2,
         "stalvo-data: " + (dir / "bad.json") + ": not a folder\n"},
        {"check '" + (dir / "nowhere") + "'", 2,
         "stalvo-data: " + (dir / "nowhere") + ": the folder is missing\n"},
        {"check '" + (dir / "bad.json") + "'", 2,
         "stalvo-data: " + (dir / "bad.json") + ": not a folder\n"},
        {"dump '" + (dir / "nowhere") + "'", 2,
         "stalvo-data: " + (dir / "nowhere") + ": the folder is missing\n"},
        {"dump '" + (dir / "bad.json") + "'", 2,
         "stalvo-data: " + (dir / "bad.json") + ": not a folder\n"},
        {"check " + s, 0, ""},
        // The end of the options; a lone "-" is no option and no file.
        {"check -- " + s, 0, ""},
        {"check -", 64, "stalvo-data: \"-\": unexpected argument (try --help)\n"},
        // "-" is standard input as build's source, and nowhere else.
        {"build '" + Fixture("two_runs.json") + "' -", 64,
         "stalvo-data: \"-\": unexpected argument"},
        {"build - -", 64, "stalvo-data: \"-\": unexpected argument"},
        {"build - '" + (dir / "out") + "' </dev/null", 1,
         "stalvo-data: standard input: the source is not valid JSON at line 1, column 1"},
        {"build - '" + (dir / "out") + "' <'" + (dir / "s") + "'", 2,
         "stalvo-data: standard input: is a directory\n"},
        {"build /dev/null '" + (dir / "out") + "'", 2,
         "stalvo-data: /dev/null: not a regular file\n"},
        {"check -- -", 2, "stalvo-data: -: the folder is missing\n"},
        {"check " + s + " -- extra", 64, "stalvo-data: \"extra\": unexpected argument"},
        // After "--" an argument that starts with "-" is an argument, never an option.
        {"check -- -x", 2, "stalvo-data: -x: the folder is missing\n"},
        {"check " + s + " -- -x", 64, "stalvo-data: \"-x\": unexpected argument (try --help)\n"},
        {"dump -- --json", 2, "stalvo-data: --json: the folder is missing\n"},
        {"build -- -a.json '" + (dir / "out") + "'", 2,
         "stalvo-data: -a.json: the file is missing\n"},
        // The top of each number's range is taken (the run then stops at the folder, longer
        // than a data folder may be, before it makes anything) and one past it is refused.
        {"synth " + deep + " --horses 524287", 2, "the path is too long"},
        {"synth " + s + " --horses 524288", 64,
         "stalvo-data: --horses: \"524288\" is not a whole number from 1 to 524,287 (try "
         "--help)\n"},
        {"synth " + deep + " --horses 1 --seed 18446744073709551615", 2, "the path is too long"},
        {"synth " + s + " --horses 1 --seed 18446744073709551616", 64,
         "--seed: \"18446744073709551616\" is not a whole number from 0 to "
         "18,446,744,073,709,551,615"},
        {"synth " + deep + " --horses 1 --end 2153-05-02", 2, "the path is too long"},
        {"synth " + s + " --horses 1 --end 2153-05-03", 64, "--end"},
        {"synth " + deep + " --horses 1 --end 1984-01-01", 2, "the path is too long"},
        {"synth " + s + " --horses 1 --end 1983-12-31", 64, "--end"},
        // Usage errors.
        {"frobnicate", 64,
         "stalvo-data: \"frobnicate\": unknown subcommand; the subcommands are build, synth, "
         "check or dump (try --help)\n"},
        {"", 64,
         "stalvo-data: the subcommand is missing; it is one of build, synth, check or dump"},
        {"build --colour a b", 64, "stalvo-data: --colour: unknown option (try --help)\n"},
        {"--colour=red check " + s, 64, "stalvo-data: --colour: unknown option"},
        {"check " + s + " extra", 64, "stalvo-data: \"extra\": unexpected argument"},
        {"build a", 64, "stalvo-data: DATA_DIR: the argument is missing (try --help)\n"},
        {"synth " + s, 64, "stalvo-data: --horses: the option is missing"},
        {"synth " + s + " --hroses 5", 64, "stalvo-data: --hroses: unknown option (try --help)\n"},
        {"synth " + s + " --horses", 64, "stalvo-data: --horses: the value is missing"},
        {"synth " + s + " --horses 0", 64,
         "stalvo-data: --horses: \"0\" is not a whole number from 1 to 524,287 (try --help)\n"},
        {"synth " + s + " --horses many", 64, "--horses: \"many\" is not a whole number"},
        {"synth " + s + " --horses 1:2", 64, "--horses: \"1:2\" is not a whole number"},
        {"synth " + s + " --horses 5 --seed -1", 64, "--seed: \"-1\" is not a whole number"},
        {"synth " + s + " --horses 50 --end 2019-02-30", 64, "--end: 2019-02-30 is not a date"},
        {"synth " + s + " --horses 50 --end 2019-2-3", 64, "not a date of the form YYYY-MM-DD"},
        {"synth " + s + " --horses 50 --end 1980-01-01", 64, "--end"},
        {"--help", 0, ""},
        {"--version", 0, ""},
    };
    for (const auto& c : cases) {
        const Result result = RunTool(dir, c.args);
        EXPECT_EQ(result.code, c.code) << c.args << "\n" << result.err;
        EXPECT_THAT(result.err, HasSubstr(c.errHas)) << c.args;
        // A refusal is one line in the tool's words, never the words of a library inside it.
        if (c.code != 0) {
            // MatchesRegex must match the whole of standard error, and [^\n] takes no line break.
            // A second line, an empty output or a message without the program's name therefore
            // fails here, even where the expected phrase was found.
            EXPECT_THAT(result.err, ::testing::MatchesRegex("stalvo-data: [^\n]+\n")) << c.args;
        }
        // This stands outside the test of the code, so it also holds for the runs that succeed. A
        // new case whose file name or argument contains one of these words would fail here, as
        // messages repeat what they were given.
        for (const char* internal : {"json.exception", "UINT", "TEXT", "Could not convert",
                                     "is required", "No such file", "does not exist"}) {
            EXPECT_THAT(result.err, ::testing::Not(HasSubstr(internal))) << c.args;
        }
    }
    // Usage errors come before anything is written.
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));

    // Empties one file of the sound set. The count of exactly one fault below also shows that the
    // rejected synth runs of the table left the other files of "s" as they were.
    WriteBytes(dir / "s/HORSE.MAP", {});
    const Result faulty = RunTool(dir, "check " + s);
    EXPECT_EQ(faulty.code, 1);
    // What check finds is its result and goes to standard output, while the refusals in the table
    // above go to standard error.
    EXPECT_THAT(faulty.out, HasSubstr("HORSE.MAP: the file holds no header record"));
    EXPECT_THAT(faulty.out, HasSubstr("1 fault found in 8 files"));
}

// A data folder that may not be read is said to be so, not taken for one without its files.
TEST(CliTest, AFolderThatCannotBeReadIsAnInputOutputError) {
    ScratchFolder dir;
    const std::string set = dir / "set";
    ASSERT_EQ(RunTool(dir, "synth '" + set + "' --horses 20").code, 0);
    // Root reads every folder: the tool then runs as nobody, through a scratch folder that
    // nobody may pass.
    std::string as;
    // Permission bits do not hold root back, so without another user the run would succeed and the
    // test would fail for the wrong reason.
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null") != 0) {
            GTEST_SKIP() << "root, and no setpriv to run as another user";
        }
        as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    }
    // Done only after synth has filled the folder, as nothing could be written into it afterwards.
    std::filesystem::permissions(set, std::filesystem::perms::none);
    for (const char* subcommand : {"check", "dump"}) {
        // The shell opens the capture files before it starts setpriv, so they are created with the
        // test's own rights and the other user needs none to them.
        const Result result = RunAs(dir, as, std::string(subcommand) + " '" + set + "'");
        EXPECT_EQ(result.code, 2) << subcommand;
        // Compared whole, not by a part: a further complaint about a single data file would mean
        // that the tool went on past the folder it could not read.
        EXPECT_EQ(result.err, "stalvo-data: " + set + ": permission denied\n") << subcommand;
        EXPECT_EQ(result.out, "") << subcommand;
    }
    // While the bits are cleared, an owner who is not root cannot list or delete what the folder
    // holds. The loop above uses only non-fatal checks, so that a failure there still reaches this
    // line.
    std::filesystem::permissions(set, std::filesystem::perms::owner_all);
}

// A data folder holds at most 255 characters, its closing separator included: every
// subcommand and stalvo-report take one of 255 and refuse one of 256 in the same words.
TEST(CliTest, OneLimitOfTheDataFolderSaidByEveryTool) {
    ScratchFolder dir;
    // A folder's path of `length` characters below the scratch folder, ending in "/set".
    const auto folderOf = [&](std::size_t length) {
        const std::string start = dir / std::string(120, 'a') + "/";
        // The four characters taken off are those of "/set". If start has 142 characters and 254
        // are wanted, 108 times "b" follow: 142 + 108 + 4 = 254. The length must be at least that
        // of start plus four, or the unsigned subtraction wraps round. The filling is split over
        // two names because a single file name has a limit of its own.
        return start + std::string(length - start.size() - 4, 'b') + "/set";
    };
    const std::string report = std::string("'") + STALVO_REPORT_TOOL + "' --today 2024-01-01 ";
    // One less than the limit, since the closing separator counts too: 254 + 1 = 255 is taken, and
    // 255 + 1 = 256 in the next line is refused.
    const std::string fits = folderOf(254);
    const std::string over = folderOf(255);
    for (const std::string& folder : {fits, over}) {
        const bool refused = folder == over;
        const std::string quoted = "'" + folder + "'";
        // The path is shown with its separator added, as it was measured, which is why the message
        // speaks of 256 for a folder given with 255 characters.
        const std::string message = "stalvo-data: " + folder +
                                    "/: the path is too long (a data folder may be at most 255 "
                                    "characters long, this one has 256)\n";
        // The order matters for the folder that fits: build creates it, and check and dump then
        // need a set in it to end with 0.
        for (const std::string& args :
             {"build '" + Fixture("two_runs.json") + "' " + quoted,
              "synth " + quoted + " --horses 5", "check " + quoted, "dump " + quoted}) {
            const Result result = RunTool(dir, args);
            EXPECT_EQ(result.code, refused ? 2 : 0) << args << "\n" << result.err;
            EXPECT_EQ(result.err, refused ? message : "") << args;
        }
        // For the longer path this shows that neither build nor synth made the folder before
        // refusing it.
        EXPECT_EQ(std::filesystem::exists(folder), !refused);
        const Result shown = RunCommand(dir, report + "--data " + quoted + " X");
        // Exit 1 is the good outcome for the folder that fits: the report opened the data and
        // found no horse X in it. Exit 2 would mean that the folder itself was refused.
        EXPECT_EQ(shown.code, refused ? 2 : 1) << shown.err;
        if (refused) {
            // The expected text is the other tool's message with the program's name exchanged, so
            // the wording cannot drift apart between the two.
            EXPECT_EQ(shown.err,
                      "stalvo-report" + message.substr(std::string("stalvo-data").size()));
        }
    }
}

// A standard output that cannot take the summary, the check's report or the dump (a full
// disk) is said on standard error and ends the run with exit 2, never a silent 0.
TEST(CliTest, AFullStandardOutputIsAnInputOutputError) {
    ScratchFolder dir;
    const std::string set = "'" + (dir / "set") + "'";
    // The cases for check and dump need a set on disk. Without one they would also end with 2, but
    // for a missing folder.
    ASSERT_EQ(RunTool(dir, "synth " + set + " --horses 50").code, 0);
    const std::string err = dir / "stderr.txt";
    const struct {
        std::string args;
        const char* what;
    } cases[] = {
        {"build '" + Fixture("two_runs.json") + "' " + set, "the summary"},
        {"synth " + set + " --horses 50", "the summary"},
        {"check " + set, "the report of the check"},
        {"dump " + set, "the dump"},
        {"dump --json " + set, "the dump"},
    };
    for (const auto& c : cases) {
        // RunCommand is of no use here: it appends its own redirection of standard output, and the
        // later of two wins, so the output would never reach /dev/full. On that Linux device every
        // write fails as if the disk were full.
        const int status = std::system(
            ("'" + std::string(STALVO_DATA_TOOL) + "' " + c.args + " >/dev/full 2>'" + err + "'")
                .c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << c.args;
        const auto bytes = FileBytes(err);
        // The text names what was lost, so a case with the right exit code but the wrong subject
        // still fails.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
                  "stalvo-data: standard output: " + std::string(c.what) + " cannot be written\n")
            << c.args;
    }
}

// The source may come from a pipe: standard input as "-" (piped or redirected), or a pipe named
// by its path. Each way builds the same files as the source file does.
TEST(CliTest, BuildReadsItsSourceFromStandardInputOrAPipe) {
    ScratchFolder dir;
    const std::string json = Fixture("two_runs.json");
    const std::string set = dir / "set";
    ASSERT_EQ(RunTool(dir, "build '" + json + "' '" + set + "'").code, 0);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::string tool = std::string("'") + STALVO_DATA_TOOL + "' ";
    // A case becomes prefix, tool, source, target folder and suffix, in that order. The writer to
    // the named pipe runs in the background with "&", because opening a pipe for writing waits for
    // a reader; in the foreground the shell would never get as far as starting the tool.
    const struct {
        std::string prefix;
        std::string source;
        std::string suffix;
    } cases[] = {
        {tool + "dump --json '" + set + "' | ", "-", ""},
        {"", "-", " <'" + json + "'"},
        {"cat '" + json + "' | ", "/dev/stdin", ""},
        {"cat '" + json + "' | ", "--", ""},
        {"cat '" + json + "' >'" + (dir / "fifo") + "' & ", dir / "fifo", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case builds into a folder of its own, again1 to again5, so the files of an earlier
        // case cannot pass for those of a later one.
        const std::string again = dir / ("again" + std::to_string(++n));
        // "--" in the table is a marker, not a file name: it becomes "-- -", which shows that "-"
        // still means standard input to build after the end of the options. The other sources are
        // quoted, and the shell removes the quotes, so the tool sees a plain "-".
        const std::string source = c.source == "--" ? "-- -" : "'" + c.source + "'";
        const Result result =
            RunAs(dir, c.prefix, "build " + source + " '" + again + "'" + c.suffix);
        // The exit code of a pipeline is that of its last command, so this is the tool's own code
        // and not that of cat or dump.
        EXPECT_EQ(result.code, 0) << c.prefix << c.source << "\n" << result.err;
        EXPECT_THAT(result.out, HasSubstr(again + ": 6 horses, 4 races; 8 files")) << c.source;
        for (const char* name : kDataFiles) {
            EXPECT_EQ(FileBytes(set + "/" + name), FileBytes(again + "/" + name))
                << c.prefix << c.source << " " << name;
        }
    }
}

// Control bytes of a source, a path or an argument reach the terminal escaped, a NUL ends no
// message, and a huge item is cut: each message is one line of a bounded length.
TEST(CliTest, MessagesShowControlBytesEscapedAndHugeItemsCut) {
    ScratchFolder dir;
    // Writes a source file and returns the arguments that build it. The calls stand in the table
    // itself, so the files exist before the first command runs.
    const auto source = [&](const std::string& name, const std::string& text) {
        WriteBytes(dir / name, {text.begin(), text.end()});
        return "build '" + (dir / name) + "' '" + (dir / "out") + "'";
    };
    // The terminal sequence that clears the screen. Written raw to a terminal, it would wipe the
    // message it stands in.
    const std::string esc = "\x1b[2J";
    const std::string report = std::string("'") + STALVO_REPORT_TOOL + "' --data '" +
                               STALVO_BUILT_TWO_RUNS + "' --today 2024-01-01 ";
    const struct {
        std::string command;
        std::string errHas;
    } cases[] = {
        {"'" + std::string(STALVO_DATA_TOOL) + "' " +
             source("name.json", R"({"horses": [{"name": "A\u001b[2J\u0000B", "foaled": 2000}]})"),
         "name.json: horse \"A\\x1B[2J\\x00B\": the name holds byte 0x1B at position 2"},
        {"'" + std::string(STALVO_DATA_TOOL) + "' " +
             source("field.json", R"({"horses": [], "x\u001b[2J\t": 1})"),
         "field.json: the source: unknown field \"x\\x1B[2J\\x09\"\n"},
        {"'" + std::string(STALVO_DATA_TOOL) + "' check '" + (dir / esc) + "'",
         (dir / "\\x1B[2J") + ": the folder is missing\n"},
        {"'" + std::string(STALVO_DATA_TOOL) + "' 'fr" + esc + "'",
         "stalvo-data: \"fr\\x1B[2J\": unknown subcommand"},
        {report + "'X" + esc + "'", "stalvo-report: \"X\\x1B[2J\": not on file"},
        {report.substr(0, report.find("--data")) + "--data '" + (dir / esc) + "' X",
         "stalvo-report: " + (dir / "\\x1B[2J") + ": the folder is missing\n"},
    };
    for (const auto& c : cases) {
        const Result result = RunCommand(dir, c.command);
        EXPECT_THAT(result.err, HasSubstr(c.errHas)) << c.command;
        // Looks for the raw byte in the whole output, since a message could hold the escaped form
        // in one place and the raw one in another.
        EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << c.command;
    }

    // The name has five million characters and goes through a file, as with the other sources,
    // because the system limits how long a command line may be.
    std::string huge =
        R"({"horses": [{"name": ")" + std::string(5000000, 'A') + R"(", "foaled": 2000}]})";
    const Result result =
        RunCommand(dir, "'" + std::string(STALVO_DATA_TOOL) + "' " + source("huge.json", huge));
    EXPECT_EQ(result.code, 1);
    // The bound is a thousandth of the name's length, so it holds only if the name is cut,
    // whatever the rest of the message says.
    EXPECT_LT(result.err.size(), 5000u);
    // The name keeps some of its start and some of its end, with the number of bytes left out
    // between them. The pattern covers the whole output, so the cut message is still a single
    // line.
    EXPECT_THAT(result.err,
                ::testing::MatchesRegex("stalvo-data: [^\n]*huge.json: horse \"A+…\\([0-9,]+ "
                                        "bytes left out\\)…A+\": [^\n]+\n"));
}

// Help and version are results and go to standard output. The exit codes listed in the help are
// the ones the other tests of this program expect from it.
TEST(CliTest, HelpAndVersion) {
    ScratchFolder dir;
    const Result help = RunTool(dir, "--help");
    for (const char* line :
         {"Usage: stalvo-data [OPTIONS] SUBCOMMAND\n", "0   done", "1   not found or faults found",
          "2   an input/output error", "64  a usage error", "--version"}) {
        EXPECT_THAT(help.out, HasSubstr(line));
    }
    // Each option says what its value is.
    const Result synth = RunTool(dir, "synth --help");
    EXPECT_THAT(synth.out, HasSubstr("--horses N REQUIRED"));
    EXPECT_THAT(synth.out, HasSubstr("--seed N "));
    EXPECT_THAT(synth.out, HasSubstr("--end YYYY-MM-DD"));
    for (const char* internal : {"UINT", "TEXT", "INT"}) {
        EXPECT_THAT(synth.out, ::testing::Not(HasSubstr(internal)));
        EXPECT_THAT(RunTool(dir, "build --help").out, ::testing::Not(HasSubstr(internal)));
    }
    const Result version = RunTool(dir, "--version");
    EXPECT_EQ(version.code, 0);
    // Compared whole, so the version is one line with nothing after it, and it must agree with the
    // version this test was compiled with.
    EXPECT_EQ(version.out, std::string("stalvo-data ") + STALVO_VERSION + "\n");
}

// Piped, the tools say nothing on standard error and end with their summary line.
TEST(CliTest, SummaryLinesAndNoProgressWhenPiped) {
    ScratchFolder dir;
    const Result build =
        RunTool(dir, "build '" + Fixture("two_runs.json") + "' '" + (dir / "b") + "'");
    EXPECT_EQ(build.err, "");
    // The byte count belongs to this fixture and the present file formats: a change to either
    // changes it here and in the check below. Only the time is left open, with one digit after the
    // point.
    EXPECT_THAT(build.out, ::testing::MatchesRegex(".*/b: 6 horses, 4 races; 8 files, 1,242 bytes "
                                                   "written in [0-9]+\\.[0-9] s\n"));
    const Result synth = RunTool(dir, "synth '" + (dir / "s") + "' --horses 1200");
    EXPECT_EQ(synth.err, "");
    // The number of races and bytes depends on what synth generates and is left open. The 1,200
    // horses were asked for and also show the comma between thousands.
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
    // Looked up first, so that a machine without the command skips the test and does not report a
    // failure.
    if (std::system("command -v script >/dev/null") != 0) {
        GTEST_SKIP() << "no script(1) to make a terminal";
    }
    ScratchFolder dir;
    const std::string log = dir / "terminal.txt";
    // The tool's standard output is thrown away inside the quoted command, so the terminal gets
    // standard error alone. The -e option makes script end with the tool's exit code, without
    // which the next check could not see a failed run. The outer redirection hides the copy that
    // script itself prints.
    const std::string command = "script -qec \"'" + std::string(STALVO_DATA_TOOL) + "' synth '" +
                                (dir / "s") + "' --horses 2000 >/dev/null\" '" + log +
                                "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The log holds script's own "Script started/done" lines around what the terminal got.
    const auto bytes = FileBytes(log);
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> shown;
    // Splits at line feeds only. Updates that return to the start of the line with "\r" stay
    // together in one string, so many updates still count as one line.
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Script ", 0) != 0) {
            shown.push_back(line);
        }
    }
    // Fatal on failure, since the checks below read the first element.
    ASSERT_EQ(shown.size(), 1u) << "progress takes a single line";
    // The figure is 1,432 / 2,921 = 0.490, shown as 49%. The "\r" in front shows that this update
    // overwrote the line and did not start a new one. The test needs an update at exactly this
    // count, so a change in how often progress is shown, or in the number of race days, changes
    // the text.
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
    // Needed only to hold the captured output; the set under test lies outside it and is only
    // read.
    ScratchFolder dir;
    const Result check = RunTool(dir, std::string("check '") + STALVO_BUILT_TWO_RUNS + "'");
    EXPECT_EQ(check.code, 0) << check.out;
    // The name is joined on without a separator, so STALVO_BUILT_TWO_RUNS must end in one. The
    // expected size is 7 * 32 = 224 bytes, where 7 is one more than the fixture's six horses.
    EXPECT_EQ(FileBytes(std::string(STALVO_BUILT_TWO_RUNS) + "HORSE.IDX").size(), 7u * 32);
}

}  // namespace
}  // namespace stalvo::datatool
