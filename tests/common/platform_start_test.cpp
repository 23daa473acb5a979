// Starting a program: no shell between the name and the program, in its own session, named
// relative to the current folder, and no zombie left behind. Also the own path and the change
// of folder.
#include <signal.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <vector>

#include "common/io_error.h"
#include "common/platform/platform.h"
#include "tests/common/platform_test_support.h"

namespace stalvo::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::ScratchFolder;
using test::WaitFor;
using test::WriteText;

// An empty text gives no lines at all, so callers must test for that before they look at back().
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A stand-in program that writes, one per line: its folder, its pid, whether it leads its own
// session, then its arguments; "done" closes the record.
void WriteRecorder(const std::string& path, const std::string& record) {
    // The stat text is cut after its last ") ", because the program name before it may itself hold
    // spaces or brackets. Of what is left, field 4 is the session id, and a leader's equals its
    // pid. The record path stands in plain single quotes, so it must not contain one.
    WriteText(path,
              "#!/bin/sh\n"
              "{ pwd; echo $$; stat=$(cat /proc/$$/stat); set -- \"$@\"; "
              "sid=$(echo \"${stat##*) }\" | cut -d' ' -f4); "
              "[ \"$sid\" = $$ ] && echo leader || echo member; "
              "for a in \"$@\"; do echo \"[$a]\"; done; echo done; } > '" +
                  record + "'\n");
    fs::permissions(path, fs::perms::owner_all);
}

// Signal 0 delivers nothing and only asks whether the pid exists. A zombie still exists, so ESRCH
// comes only once the process has ended and been reaped.
bool Gone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

class StartProgramTest : public ::testing::Test {
  protected:
    // Declared before keep_, so the current folder is put back before the scratch folder object is
    // destroyed.
    ScratchFolder folder_;
    test::ScopedCurrentFolder keep_;
    std::string Record() const { return folder_ / "record.txt"; }
    // Waits for the closing "done", since a record read earlier could be cut short. After a
    // timeout it still returns what is there, so callers check the size before indexing.
    std::vector<std::string> WaitForRecord() {
        EXPECT_TRUE(WaitFor([&] {
            const auto lines = Lines(ReadText(Record()));
            return !lines.empty() && lines.back() == "done";
        }));
        return Lines(ReadText(Record()));
    }
};

TEST_F(StartProgramTest, StartsTheNamedFileRelativeToTheCurrentFolderWithoutAShell) {
    // Shell syntax as a file name: a shell would run the touch commands and leave pwned or pwned2
    // in the current folder.
    const std::string name = "odd; touch pwned $(touch pwned2) `x` |name";
    fs::create_directories(folder_ / "Exec");
    WriteRecorder(folder_ / ("Exec/" + name), Record());
    fs::current_path(folder_.folder());

    // A result above 32 means the program was started; failures give small values such as the 2, 3
    // and 5 expected further down.
    EXPECT_GT(StartProgram("Exec/" + name, "", "", kShowNormal), 32);
    const auto lines = WaitForRecord();
    // Folder, pid, leader and done: a fifth line would mean that an argument was passed.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], folder_.folder().string());
    EXPECT_EQ(lines[2], "leader");
    EXPECT_FALSE(fs::exists(folder_ / "pwned"));
    EXPECT_FALSE(fs::exists(folder_ / "pwned2"));

    // Nobody waits for it, yet it leaves no zombie.
    const pid_t pid = std::stoi(lines[1]);
    EXPECT_TRUE(WaitFor([&] { return Gone(pid); }));
}

TEST_F(StartProgramTest, ParametersArePassedAsWordsAndTheFolderIsWhereItRuns) {
    fs::create_directories(folder_ / "Code");
    fs::create_directories(folder_ / "Work");
    WriteRecorder(folder_ / "Code/Ombrix", Record());
    fs::current_path(folder_.folder());

    // Runs of spaces and tabs separate words and the leading space adds no empty one, while $HOME
    // and * stay literal. The program is found from the current folder although it then runs in
    // Work.
    EXPECT_GT(StartProgram("Code/Ombrix", " /a  $HOME\t*", folder_ / "Work", kShowMaximized), 32);
    const auto lines = WaitForRecord();
    ASSERT_GE(lines.size(), 2u);
    // The pid cannot be known beforehand, so lines[1] is compared with itself.
    EXPECT_EQ(lines, (std::vector<std::string>{folder_ / "Work", lines[1], "leader", "[/a]",
                                               "[$HOME]", "[*]", "done"}));
}

TEST_F(StartProgramTest, FailuresGiveTheShellsErrorValues) {
    fs::current_path(folder_.folder());
    WriteText(folder_ / "plain", "not a program");
    fs::permissions(folder_ / "plain", fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        std::string file;
        int expected;
    };
    // A missing file gives 2, also when its folder is missing; a path leading through a plain file
    // gives 3; a file without execute permission gives 5. For root the last row repeats the first,
    // so the permission case is left out there.
    const Case cases[] = {
        {"Exec/Stalvo32", 2},
        {"", 2},
        {"plain/below", 3},
        {::geteuid() == 0 ? "Exec/Stalvo32" : "plain", ::geteuid() == 0 ? 2 : 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(StartProgram(c.file, "", "", kShowNormal), c.expected);
    }
}

TEST(PlatformFolderTest, OwnPathIsThisProgramAndChangeFolderRaisesTheIoError) {
    const std::string own = OwnPath();
    EXPECT_TRUE(fs::path(own).is_absolute());
    // Compares the files themselves, so a different spelling of the same path still passes.
    EXPECT_TRUE(fs::equivalent(own, "/proc/self/exe"));

    ScratchFolder folder;
    test::ScopedCurrentFolder keep;
    ChangeFolder(folder.folder().string());
    EXPECT_EQ(fs::current_path(), folder.folder());

    struct Case {
        std::string folder;
        int code;
    };
    const Case cases[] = {
        {folder / "missing", io_code::kFileNotFound},
        {folder / "missing/below", io_code::kInvalidFilename},
        {"", io_code::kFileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        try {
            ChangeFolder(c.folder);
            ADD_FAILURE() << "no error";
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), c.code);
        }
    }
    // Each failed change must leave the current folder where the successful one put it.
    EXPECT_EQ(fs::current_path(), folder.folder());
}

}  // namespace
}  // namespace stalvo::platform
