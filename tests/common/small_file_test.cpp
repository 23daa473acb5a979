// The viewer's small files: read at once, replaced whole or not at all. In a Windows build this
// runs the Win32 half under Wine.
#include "common/platform/small_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <random>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tests/support/scratch_folder.h"

namespace stalvo::platform {
namespace {

using test::ScratchFolder;

TEST(SmallFileTest, ReplacedWholeReadBackAndAFailedReplaceKeepsTheOldFile) {
    ScratchFolder dir;
    const std::string path = dir / "Recent.txt";
    EXPECT_EQ(ReadFileStart(path, 100), std::nullopt);
    ASSERT_TRUE(ReplaceFileWhole(path, std::string("first\r\n\0\xFF", 9)));
    EXPECT_EQ(ReadFileStart(path, 100), std::string("first\r\n\0\xFF", 9));
    EXPECT_EQ(ReadFileStart(path, 3), "fir");
    ASSERT_TRUE(ReplaceFileWhole(path, "second"));
    EXPECT_EQ(ReadFileStart(path, 100), "second");
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));

    std::filesystem::create_directory(path + ".new");
    EXPECT_FALSE(ReplaceFileWhole(path, "third"));
    EXPECT_EQ(ReadFileStart(path, 100), "second");
    EXPECT_FALSE(ReplaceFileWhole(dir / "missing/Recent.txt", "x"));
    EXPECT_EQ(ReadFileStart(dir.folder().string(), 100), std::nullopt);  // a folder is no file
}

TEST(SmallFileTest, AFailedRenameLeavesNoNewFile) {
    ScratchFolder dir;
    // A folder that is not empty cannot be replaced by a file: the writing succeeds, the rename
    // fails.
    const std::string path = dir / "Recent.txt";
    std::filesystem::create_directories(path + "/inside");
    EXPECT_FALSE(ReplaceFileWhole(path, "lost"));
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
}

#ifndef _WIN32
TEST(SmallFileTest, APipeInThePlaceOfTheFileIsNoFileAndDoesNotHang) {
    ScratchFolder dir;
    const std::string path = dir / "Recent.txt";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(ReadFileStart(path, 100), std::nullopt);
}
#endif

}  // namespace
}  // namespace stalvo::platform
