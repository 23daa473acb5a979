// The viewer's small files: read at once, replaced whole or not at all. In a Windows build this
// runs the Win32 half under Wine.
#include "common/platform/small_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <random>

namespace stalvo::platform {
namespace {

// A fresh folder under the temporary folder, removed at the end.
class Folder {
  public:
    Folder()
        : path_(std::filesystem::temp_directory_path() /
                ("stalvo-small-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path_);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

TEST(SmallFileTest, ReplacedWholeReadBackAndAFailedReplaceKeepsTheOldFile) {
    Folder dir;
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
    EXPECT_EQ(ReadFileStart(dir.path(), 100), std::nullopt);  // a folder is no file
}

}  // namespace
}  // namespace stalvo::platform
