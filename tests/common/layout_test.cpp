/*
 * Checks the paths built below a user's profile folder and the program paths relative to the
 * install folder. The expected paths are written with "/" and pass through Native, as does the
 * profile, so one table serves both separators. The data and exec folders end in a separator while
 * the install folder does not, a difference that callers who append a name depend on.
 */
#include "common/layout.h"

#include <gtest/gtest.h>

#include <string>

namespace stalvo {
namespace {

// The layout with "/" in place of "\", as the tests run on Linux.
std::string Native(std::string path) {
    for (char& c : path) {
        if (c == '/') {
            c = kPathSeparator;
        }
    }
    return path;
}

TEST(Layout, PathsBelowTheProfile) {
    const struct {
        const char* profile;
        const char* install;
        const char* data;
        const char* exec;
        const char* report;
    } cases[] = {
        {"/home/ann", "/home/ann/QuillmereData/Stalvo", "/home/ann/QuillmereData/Stalvo/Data/",
         "/home/ann/QuillmereData/Stalvo/Exec/", "/home/ann/QuillmereData/Stalvo/Exec/F1Memo.txt"},
        // No profile: every path starts at the root.
        {"", "/QuillmereData/Stalvo", "/QuillmereData/Stalvo/Data/", "/QuillmereData/Stalvo/Exec/",
         "/QuillmereData/Stalvo/Exec/F1Memo.txt"},
        {"/home/a b", "/home/a b/QuillmereData/Stalvo", "/home/a b/QuillmereData/Stalvo/Data/",
         "/home/a b/QuillmereData/Stalvo/Exec/", "/home/a b/QuillmereData/Stalvo/Exec/F1Memo.txt"},
    };
    for (const auto& c : cases) {
        const std::string profile = Native(c.profile);
        EXPECT_EQ(InstallFolder(profile), Native(c.install)) << c.profile;
        EXPECT_EQ(DataFolder(profile), Native(c.data)) << c.profile;
        EXPECT_EQ(ExecFolder(profile), Native(c.exec)) << c.profile;
        EXPECT_EQ(ReportFilePath(profile), Native(c.report)) << c.profile;
    }
}

TEST(Layout, ProgramsRelativeToTheInstallFolder) {
#ifdef _WIN32
    EXPECT_EQ(ViewerProgramRelative(), "Exec\\Stalvo32.EXE");
    EXPECT_EQ(LegacyProgramRelative(), "Code\\Ombrix.EXE");
#else
    EXPECT_EQ(ViewerProgramRelative(), "Exec/Stalvo32");
    EXPECT_EQ(LegacyProgramRelative(), "Code/Ombrix.EXE");
#endif
    // The viewer is in the exec folder, where the report file is.
    const std::string exec = ExecFolder("/p");
    // The install folder needs a separator added, the exec folder brings its own. "Exec" and its
    // separator are five characters, so substr(5) leaves the bare program name and both sides must
    // name the same file.
    EXPECT_EQ(InstallFolder("/p") + kPathSeparator + ViewerProgramRelative(),
              exec + ViewerProgramRelative().substr(5));
}

}  // namespace
}  // namespace stalvo
