#include "common/platform/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/inotify.h>
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "common/platform/small_file.h"

namespace stalvo::platform {
namespace {

namespace fs = std::filesystem;

class PlatformFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) /
                  ("platform_file_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }

    fs::path folder_;
};

TEST_F(PlatformFileTest, ReadsByPositionShortOnlyAtTheEnd) {
    auto file = DiskFiles().OpenInput(Write("CHART.IDX", "0123456789"));
    const struct {
        std::uint64_t offset;
        std::size_t size;
        std::string got;
    } cases[] = {
        {0, 4, "0123"},
        {6, 4, "6789"},
        {8, 4, "89"},
        {10, 4, ""},
        {std::uint64_t{1} << 62, 4, ""},
        {~std::uint64_t{0} - 2, 4, ""},
        {3, 0, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> into(c.size, '?');
        const std::size_t got = file->ReadAt(c.offset, into);
        EXPECT_EQ(std::string(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(got)), c.got)
            << c.offset;
    }
    EXPECT_EQ(file->Size(), 10u);
    file->Close();
    file->Close();
    std::vector<std::uint8_t> into(1);
    EXPECT_THROW(file->ReadAt(0, into), IoError);
    EXPECT_THROW(file->Size(), IoError);
    EXPECT_EQ(file->Stamp(), FileStamp{});
}

TEST_F(PlatformFileTest, StampChangesWhenTheFileIsWrittenOrReplaced) {
    const std::string path = Write("HORSE.IDX", "abcd");
    auto file = DiskFiles().OpenInput(path);
    const FileStamp first = file->Stamp();
    EXPECT_NE(first, FileStamp{});
    EXPECT_EQ(first.size, 4u);
    EXPECT_EQ(file->Stamp(), first);

    Write("HORSE.IDX", "wxyz");  // the same size, written in place
    const FileStamp written = file->Stamp();
    EXPECT_NE(written, first);
    EXPECT_EQ(written.id, first.id);

    // Windows lets no one replace a file open without delete sharing: close it first.
    file->Close();
    fs::rename(Write("HORSE.NEW", "abcd"), path);
    auto replaced = DiskFiles().OpenInput(path);
    EXPECT_NE(replaced->Stamp().id, first.id);
}

TEST_F(PlatformFileTest, FailuresNameTheFileAndTheOperation) {
    const struct {
        std::string path;
        int code;
    } cases[] = {
        {(folder_ / "NONE.IDX").string(), io_code::kFileNotFound},
        {(folder_ / "Gone" / "NONE.IDX").string(), io_code::kInvalidFilename},
    };
    for (const auto& c : cases) {
        try {
            DiskFiles().OpenInput(c.path);
            ADD_FAILURE() << "opened " << c.path;
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.path(), c.path);
            EXPECT_EQ(error.operation(), IoOperation::kOpen);
        }
    }
    // A folder in place of a file is denied: on Linux it opens and its reading fails, on
    // Windows its opening does.
    try {
        auto folder = DiskFiles().OpenInput(folder_.string());
        std::vector<std::uint8_t> into(1);
        folder->ReadAt(0, into);
        ADD_FAILURE() << "read a folder";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), io_code::kAccessDenied);
        EXPECT_EQ(error.path(), folder_.string());
    }
}

#ifndef _WIN32
// A pipe or a device where a data or report file belongs is refused at the open, without
// waiting on it: a pipe's open for writing would otherwise wait for a reader, its reads for a
// writer, and a device's reads never end.
TEST_F(PlatformFileTest, OnlyARegularFileIsOpened) {
    const std::string fifo = (folder_ / "CHART.IDX").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zeroLink = (folder_ / "HORSE.IDX").string();
    fs::create_symlink("/dev/zero", zeroLink);
    // A reader of the pipe, so that an open that waited for one would not hang this test.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    for (const std::string& path : {fifo, zeroLink, std::string("/dev/null")}) {
        try {
            DiskFiles().OpenInput(path);
            ADD_FAILURE() << "opened " << path;
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), io_code::kNotRegularFile) << path;
            EXPECT_EQ(error.operation(), IoOperation::kOpen) << path;
            EXPECT_STREQ(error.what(), "Not a regular file");
        }
        try {
            OutputFile report(path);
            ADD_FAILURE() << "created " << path;
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), io_code::kNotRegularFile) << path;
            EXPECT_EQ(error.operation(), IoOperation::kCreate) << path;
            EXPECT_EQ(error.path(), path);
        }
    }
    ::close(reader);
    // Nobody at the other end: refused the same, not waited on.
    EXPECT_THROW(OutputFile{fifo}, IoError);
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A regular file is still emptied when the report is written again, through a link too.
    const std::string report = Write("F1Memo.txt", "an older report");
    fs::create_symlink(report, folder_ / "Link.txt");
    OutputFile again((folder_ / "Link.txt").string());
    again.Close();
    EXPECT_EQ(fs::file_size(report), 0u);
}

// The pipe is refused from its status alone: it is never opened, so a writer waiting at its
// other end is not let through and a device's open has no effect. The file system's own record
// of opens (inotify's IN_OPEN on the pipe) holds no open.
TEST_F(PlatformFileTest, APipeIsRefusedFromItsStatusBeforeAnyOpen) {
    const std::string fifo = (folder_ / "CHART.IDX").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
    EXPECT_THROW(DiskFiles().OpenInput(fifo), IoError);
    EXPECT_THROW(OutputFile{fifo}, IoError);
    EXPECT_FALSE(ReadFileStart(fifo, 100).has_value());
    alignas(inotify_event) char events[4096];
    const ssize_t got = ::read(watch, events, sizeof events);
    EXPECT_TRUE(got < 0 && errno == EAGAIN)
        << "the pipe was opened (" << got << " bytes of events)";
    // The watch itself sees an open: one by this test.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_GT(::read(watch, events, sizeof events), 0);
    ::close(reader);
    ::close(watch);
}
#endif

}  // namespace
}  // namespace stalvo::platform
