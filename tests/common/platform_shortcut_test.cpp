// The Linux desktop shortcut: where it goes, what it holds, and that a real launcher reads the
// program path back exactly, whatever characters the path holds.
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "common/platform/platform.h"
#include "common/platform/posix/desktop_entry.h"
#include "tests/common/platform_test_support.h"

namespace stalvo::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::ScratchFolder;
using test::ShellQuoted;
using test::WaitFor;
using test::WriteText;

// A home folder of the test's own, with no user-dirs.dirs unless a case writes one.
class DesktopShortcutTest : public ::testing::Test {
  protected:
    // HOME points into the scratch folder and XDG_CONFIG_HOME is removed, so the user's real
    // settings cannot decide where the desktop is. The .config folder is made here so that a case
    // can put a user-dirs.dirs in it.
    void SetUp() override {
        environment_.Set("HOME", home_.folder().string());
        environment_.Set("XDG_CONFIG_HOME", std::nullopt);
        fs::create_directories(home_ / ".config");
    }
    void WriteUserDirs(const std::string& line) {
        WriteText(home_ / ".config/user-dirs.dirs", "# written by the test\n" + line + "\n");
    }
    // Creates the folder as well as naming it. A test that never calls this has no desktop folder
    // at all, which NoDesktopFolderWritesNothing relies on.
    std::string Desktop() {
        fs::create_directories(home_ / "Desktop");
        return home_ / "Desktop";
    }

    // Declared before environment_, so it is destroyed after it: HOME has its old value again
    // before the scratch folder object goes.
    ScratchFolder home_;
    test::ScopedEnvironment environment_;
};

// Splits at line feeds and drops them: "a\nb\n" gives "a" and "b", an empty text gives no lines,
// and a last line without a line feed still counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Without a further line feed `end` is npos, and npos - start is still more than what
        // remains, so substr stops at the end of the text.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Gives the raw status of std::system, not an exit code, so callers compare it with 0 only. The
// command goes through a shell, which is why paths in it need ShellQuoted.
int RunCommand(const std::string& command) {
    return std::system(command.c_str());
}

TEST_F(DesktopShortcutTest, DesktopFolderComesFromUserDirsElseDesktopInHome) {
    struct Case {
        const char* name;
        const char* userDirs;  // nullptr: no file
        const char* make;      // folder below home to create, nullptr: none
        const char* expected;  // below home; nullptr: no desktop folder
    };
    // A quoted entry is binding: if its folder is missing or is the home folder itself, the result
    // is no desktop, even though Desktop exists. Only a missing file, an unquoted value or a file
    // without the desktop key falls back to Desktop.
    const Case cases[] = {
        {"home relative", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"", "Bureau", "Bureau"},
        {"escaped quote", "XDG_DESKTOP_DIR=\"$HOME/my \\\"desk\\\"\"", "my \"desk\"",
         "my \"desk\""},
        {"last assignment wins", "XDG_DESKTOP_DIR=\"$HOME/a\"\nXDG_DESKTOP_DIR=\"$HOME/b\"", "b",
         "b"},
        {"no file, Desktop exists", nullptr, "Desktop", "Desktop"},
        {"no file, no Desktop", nullptr, nullptr, nullptr},
        {"named folder missing", "XDG_DESKTOP_DIR=\"$HOME/Gone\"", "Desktop", nullptr},
        {"desktop is the home folder", "XDG_DESKTOP_DIR=\"$HOME/\"", "Desktop", nullptr},
        {"unquoted value ignored", "XDG_DESKTOP_DIR=$HOME/Other", "Desktop", "Desktop"},
        {"other keys only", "XDG_MUSIC_DIR=\"$HOME/Desktop2\"", "Desktop", "Desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home for each case, so that a Desktop made for one row cannot satisfy the next.
        // Setting HOME repeatedly is fine: ScopedEnvironment saves a value only on the first Set
        // of its name.
        ScratchFolder home;
        environment_.Set("HOME", home.folder().string());
        fs::create_directories(home / ".config");
        if (c.userDirs) {
            WriteText(home / ".config/user-dirs.dirs", std::string(c.userDirs) + "\n");
        }
        if (c.make) {
            fs::create_directories(home / c.make);
        }
        EXPECT_EQ(DesktopFolder(), c.expected ? home / c.expected : std::string());
        // The title becomes the file name, and no desktop folder means an empty path, never a path
        // that starts at "/".
        EXPECT_EQ(DesktopShortcutPath("Quillmere STALVO-32"),
                  c.expected ? home / c.expected + "/Quillmere STALVO-32.desktop" : std::string());
    }
}

TEST_F(DesktopShortcutTest, UserDirsFollowsConfigHomeAndAbsolutePaths) {
    ScratchFolder config;
    ScratchFolder elsewhere;
    // With XDG_CONFIG_HOME set, user-dirs.dirs is read from that folder directly, not from .config
    // below HOME. The value written there holds no $HOME, so it must be taken as it stands.
    environment_.Set("XDG_CONFIG_HOME", config.folder().string());
    WriteText(config / "user-dirs.dirs",
              "XDG_DESKTOP_DIR=\"" + elsewhere.folder().string() + "\"\n");
    Desktop();  // ignored: the named folder wins
    EXPECT_EQ(DesktopFolder(), elsewhere.folder().string());
}

TEST_F(DesktopShortcutTest, NoDesktopFolderWritesNothing) {
    CreateDesktopShortcut("/opt/x/Stalvo32", "Quillmere STALVO-32");
    EXPECT_TRUE(fs::is_empty(home_.folder() / ".config"));
    // The one entry is the .config folder from SetUp. The iterator also lists hidden names, so a
    // Desktop folder created on the way, or any stray file, would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(home_.folder()), fs::directory_iterator()), 1);
}

// Program paths that a careless quoting would split, expand or cut; each is written, passes the
// validator, holds exactly the four keys, and a real launcher starts exactly that program in
// exactly that folder.
TEST_F(DesktopShortcutTest, AnyPrintablePathIsLaunchedExactly) {
    const std::string desktop = Desktop();
    struct Case {
        const char* folder;
    };
    const Case cases[] = {
        {"Stalvo"},
        {"with space"},
        {"quote\" and 'single'"},
        {"dollar $HOME and `tick` $(echo no)"},
        {"back\\slash \\n \\\\ twice"},
        {"percent %f %% %u"},
        {"semi;colon & pipe | <angle> ~tilde# *?"},
        {"equals=sign [Desktop Entry]"},
        {"caf\xc3\xa9 \xe2\x95\x90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string folder = home_ / (std::string("install/") + c.folder);
        fs::create_directories(folder);
        const std::string target = folder + "/Stalvo32";
        const std::string record = home_ / "record.txt";
        // Without this the wait below could be satisfied by the three lines of the previous case
        // before the new program has run.
        fs::remove(record);
        WriteText(target, "#!/bin/sh\nprintf '%s\\n%s\\n%s\\n' \"$0\" \"$#\" \"$(pwd)\" > " +
                              ShellQuoted(record) + "\n");
        fs::permissions(target, fs::perms::owner_all);

        CreateDesktopShortcut(target, "Quillmere STALVO-32");
        const std::string shortcut = desktop + "/Quillmere STALVO-32.desktop";
        ASSERT_TRUE(fs::exists(shortcut));
        // The mask drops the file type and leaves the permission bits for everyone: the shortcut
        // must be executable, and writable by its owner alone.
        EXPECT_EQ(fs::status(shortcut).permissions() & fs::perms::all, fs::perms(0755));

        const std::vector<std::string> lines = Lines(ReadText(shortcut));
        // An assertion, not an expectation, because the lines are indexed up to 6 below.
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[0], "[Desktop Entry]");
        EXPECT_EQ(lines[1], "Type=Application");
        EXPECT_EQ(lines[2], "Name=Quillmere STALVO-32");
        EXPECT_EQ(lines[4], "Icon=stalvo32");
        // A % in the path goes through env: GLib loads no launcher whose program it cannot find
        // before the doubled % is undone.
        EXPECT_THAT(lines[5],
                    ::testing::StartsWith(std::string(c.folder).find('%') == std::string::npos
                                              ? "Exec=\""
                                              : "Exec=env \""));
        // Only the start is compared here, as the value is escaped. That it leads to the right
        // folder is shown by the launch, and the exact escaping by QuotesExecAndEscapesEveryValue.
        EXPECT_THAT(lines[6], ::testing::StartsWith("Path=/"));

        // Needs desktop-file-validate and, for the next step, gio on the machine: a missing tool
        // gives a nonzero status and fails the test.
        EXPECT_EQ(RunCommand("desktop-file-validate " + ShellQuoted(shortcut) + " >&2"), 0);
        ASSERT_EQ(RunCommand("gio launch " + ShellQuoted(shortcut) + " 2>&1"), 0);
        // The launcher can return before the program has written its record, so the test polls for
        // all three lines instead of reading once.
        ASSERT_TRUE(WaitFor([&] { return Lines(ReadText(record)).size() == 3; }));
        EXPECT_EQ(Lines(ReadText(record)), (std::vector<std::string>{target, "0", folder}));
    }
}

TEST(DesktopEntryTextTest, QuotesExecAndEscapesEveryValue) {
    // Exec is escaped twice, first for its quoted argument and then as a string value. So a quote
    // becomes \" and then \\", one backslash ends as four, and 100% becomes 100%%. Path gets only
    // the second step: its backslash is doubled, while quotes, $ and % stay as they are.
    EXPECT_EQ(DesktopEntryText("/a b/\"q\" $x `t` \\ 100%/Stalvo32", "Quillmere STALVO-32"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Quillmere STALVO-32\n"
              "Comment=Shows a horse's past performances\n"
              "Icon=stalvo32\n"
              "Exec=env \"/a b/\\\\\"q\\\\\" \\\\$x \\\\`t\\\\` \\\\\\\\ 100%%/Stalvo32\"\n"
              "Path=/a b/\"q\" $x `t` \\\\ 100%/\n");
}

TEST(DesktopEntryTextTest, OurProgramsGetTheirIconAndComment) {
    struct Case {
        const char* target;
        const char* look;  // the lines between Name and Exec
    };
    const Case cases[] = {
        {"/opt/s/Stalvo32", "Comment=Shows a horse's past performances\nIcon=stalvo32\n"},
        {"/opt/s/Stalvo16", "Comment=Starts the Stalvo viewer\nIcon=stalvo16\n"},
        // Only the file name counts, and exactly: another program gets neither line.
        {"/opt/Stalvo32/other", ""},
        {"/opt/s/Stalvo32.old", ""},
        {"/opt/s/stalvo32", ""},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> text = DesktopEntryText(c.target, "T");
        ASSERT_TRUE(text.has_value()) << c.target;
        // 7 is the length of "Name=T\n". For a foreign program Exec follows Name directly, so the
        // slice up to "Exec=" is empty.
        const std::size_t from = text->find("Name=T\n") + 7;
        EXPECT_EQ(text->substr(from, text->find("Exec=") - from), c.look) << c.target;
    }
}

TEST_F(DesktopShortcutTest, RefusesWhatCannotBeWrittenSafely) {
    const std::string desktop = Desktop();
    struct Case {
        const char* name;
        std::string target;
        std::string title;
    };
    // The line break would start a second Exec line. The lone \xe9 is no complete UTF-8 sequence,
    // while \xc2\x85 is valid UTF-8 for a control character, so a UTF-8 check alone would let it
    // through.
    const Case cases[] = {
        {"line break in the path", "/opt/a\nExec=/bin/evil/Stalvo32", "Quillmere STALVO-32"},
        {"carriage return", "/opt/a\r/Stalvo32", "Quillmere STALVO-32"},
        {"tab", "/opt/a\t/Stalvo32", "Quillmere STALVO-32"},
        {"not UTF-8", "/home/ren\xe9/Stalvo32", "Quillmere STALVO-32"},
        {"C1 control", "/opt/a\xc2\x85/Stalvo32", "Quillmere STALVO-32"},
        {"relative path, found through PATH", "Stalvo32", "Quillmere STALVO-32"},
        {"empty path", "", "Quillmere STALVO-32"},
        {"title with a separator", "/opt/Stalvo32", "../escape"},
        {"title with a line break", "/opt/Stalvo32", "a\nb"},
        {"empty title", "/opt/Stalvo32", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesktopEntryText(c.target, c.title), std::nullopt);
        CreateDesktopShortcut(c.target, c.title);
        // Checked within the loop so that the trace names the very case that wrote something.
        EXPECT_TRUE(fs::is_empty(desktop));
    }
    // The title "../escape" would land one level above the desktop folder, where the emptiness
    // check in the loop does not look.
    EXPECT_FALSE(fs::exists(home_ / "escape.desktop"));
}

TEST_F(DesktopShortcutTest, LaterCallReplacesAndNeverFollowsALink) {
    const std::string desktop = Desktop();
    const std::string shortcut = desktop + "/Quillmere STALVO-32.desktop";
    const std::string victim = home_ / "victim.txt";
    WriteText(victim, "keep me");
    // The link sits where the shortcut goes and leads to an existing file. Opening that name for
    // writing would overwrite the victim, so the link itself must be replaced.
    fs::create_symlink(victim, shortcut);

    CreateDesktopShortcut("/opt/launcher/Stalvo32", "Quillmere STALVO-32");
    EXPECT_FALSE(fs::is_symlink(shortcut));
    EXPECT_EQ(ReadText(victim), "keep me");
    CreateDesktopShortcut("/opt/viewer/Stalvo32", "Quillmere STALVO-32");

    const std::string text = ReadText(shortcut);
    EXPECT_THAT(text, ::testing::HasSubstr("Exec=\"/opt/viewer/Stalvo32\"\n"));
    EXPECT_THAT(text, ::testing::HasSubstr("Path=/opt/viewer/\n"));
    // "launcher" occurs only in the first target, so its absence shows that the second call
    // replaced the whole text and did not append to it.
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("launcher")));
    EXPECT_EQ(std::distance(fs::directory_iterator(desktop), fs::directory_iterator()), 1);
}

TEST_F(DesktopShortcutTest, FailingSavePassesSilentlyAndLeavesNoTemporaryFile) {
    const std::string desktop = Desktop();
    // A folder of the shortcut's name cannot be replaced by a file.
    fs::create_directories(desktop + "/Quillmere STALVO-16.desktop");
    EXPECT_NO_THROW(CreateDesktopShortcut("/opt/Stalvo16", "Quillmere STALVO-16"));
    EXPECT_TRUE(fs::is_directory(desktop + "/Quillmere STALVO-16.desktop"));
    // The folder made above is the only entry allowed. A temporary file left behind by the failed
    // save would be counted whatever its name.
    EXPECT_EQ(std::distance(fs::directory_iterator(desktop), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace stalvo::platform
