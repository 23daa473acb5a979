/*
 * Checks that bytes given to a ReportFile reach the disk unchanged and that its failures come back
 * as IoError. Each test writes to a path in its own scratch folder and reads the file back in
 * binary after closing it, since bytes may wait in a buffer until then. The failure tests compare
 * the code, path and operation the error carries. Where POSIX limits exist, a file-size limit of
 * zero stands in for a full disk. The last test makes the same kind of writes to a StringOut,
 * which keeps them in memory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "common/io_error.h"
#include "common/text_out.h"
#include "tests/support/scratch_folder.h"

namespace stalvo {
namespace {

namespace fs = std::filesystem;

class ReportFileTest : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = scratch_.folder();
        path_ = scratch_ / "F1Memo.txt";
    }
    // Binary mode keeps "\r\n" as two bytes on every system. A file that cannot be opened reads as
    // an empty string.
    std::string Contents() const {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::ScratchFolder scratch_{"report_file"};
    fs::path folder_;
    std::string path_;
};

TEST_F(ReportFileTest, WritesBytesUnchanged) {
    // The length is given because a plain literal would end at its NUL byte.
    const std::string text = std::string("\r\n\r\nHORSE \xC9\xCD\xBB\0\x7F\xFF", 14) + "\r\n";
    ReportFile file(path_);
    EXPECT_TRUE(file.isOpen());
    // The cut at 5 falls after the H of HORSE, and the empty write between the halves must add
    // nothing.
    file.Write(text.substr(0, 5));
    file.Write("");
    file.Write(text.substr(5));
    file.Close();
    EXPECT_FALSE(file.isOpen());
    file.Close();  // a second close does nothing
    EXPECT_EQ(Contents(), text);
}

// The inner scope closes the 5000-byte file before it is opened again; without truncation the
// result would be "ab" followed by 4998 old bytes.
TEST_F(ReportFileTest, EmptiesAnExistingFile) {
    {
        std::ofstream out(path_, std::ios::binary);
        out << std::string(5000, 'x');
    }
    ReportFile file(path_);
    file.Write("ab");
    file.Close();
    EXPECT_EQ(Contents(), "ab");
}

TEST_F(ReportFileTest, DestructorClosesWithoutThrowing) {
    {
        ReportFile file(path_);
        file.Write("kept");
    }
    EXPECT_EQ(Contents(), "kept");
}

TEST_F(ReportFileTest, FailuresRaiseIoError) {
    // "Exec" is never created, so the file's parent folder is missing.
    const std::string missingFolder = (folder_ / "Exec" / "F1Memo.txt").string();
    const struct {
        std::string path;
        int code;
    } cases[] = {
        {missingFolder, io_code::kInvalidFilename},
        {folder_.string(), io_code::kAccessDenied},  // a folder, not a file
    };
    for (const auto& c : cases) {
        try {
            ReportFile file(c.path);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << "opened " << c.path;
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), c.code) << c.path;
            EXPECT_EQ(error.path(), c.path);
            EXPECT_EQ(error.operation(), IoOperation::kCreate);
        }
    }
}

TEST_F(ReportFileTest, WriteAfterCloseFails) {
    ReportFile file(path_);
    file.Close();
    try {
        file.Write("x");
        ADD_FAILURE() << "wrote to a closed file";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), io_code::kFileNotOpen);
        EXPECT_EQ(error.path(), path_);
        EXPECT_EQ(error.operation(), IoOperation::kWrite);
    }
}

TEST_F(ReportFileTest, WritesLongTextAcrossTheBufferUnchanged) {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        // The byte runs through all 256 values, NUL, CR and LF among them, and the digits after it
        // make a lost or repeated stretch show.
        text += static_cast<char>(i * 7 % 256);
        text += std::to_string(i);
    }
    ReportFile file(path_);
    // Pieces of odd sizes, one larger than the buffer, so that the cuts fall anywhere.
    for (std::size_t at = 0, piece = 1; at < text.size(); at += piece, piece = piece * 3 + 1) {
        // The pieces grow as 1, 4, 13, 40 and so on up to 9841; substr shortens the last one to
        // what is left.
        file.Write(std::string_view(text).substr(at, piece));
    }
    file.Close();
    EXPECT_EQ(Contents(), text);
}

#ifndef _WIN32
// A disk that takes no more bytes, as the file-size limit of this process: every write past it
// fails (EFBIG, with SIGXFSZ ignored) as a full disk's does, on a real file.
class NoRoomLeft {
  public:
    NoRoomLeft() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Ignored before the limit drops, because the signal's default action would end the test
        // process instead of letting the write fail.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        // Only the soft limit is lowered: a process without privileges could not raise the hard
        // one again.
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomLeft() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        // Restored after the limit, so that no write meets the zero limit with the default action
        // in force.
        std::signal(SIGXFSZ, previous_);
    }
    NoRoomLeft(const NoRoomLeft&) = delete;
    NoRoomLeft& operator=(const NoRoomLeft&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

TEST_F(ReportFileTest, AFullDiskFailsTheWriteOrTheClose) {
    NoRoomLeft full;
    // Bytes that fit in the buffer fail at Close(); more than it holds fail at once.
    {
        ReportFile file(path_);
        file.Write("x");
        // The failed close still leaves the file closed, which is why the second one has nothing
        // to report.
        EXPECT_THROW(file.Close(), IoError);
        EXPECT_FALSE(file.isOpen());
        EXPECT_NO_THROW(file.Close());
    }
    {
        ReportFile file(path_);
        EXPECT_THROW(file.Write(std::string(5000, 'x')), IoError);
        EXPECT_NO_THROW(file.Close());  // the failed bytes are not written again
        EXPECT_FALSE(file.isOpen());
    }
    {
        ReportFile file(path_);
        file.Write("left for the destructor, which must not throw");
    }
}
#endif

TEST(StringOut, CollectsTheBytes) {
    StringOut out;
    out.Write("a\r\n");
    out.Write(std::string("\0b", 2));
    EXPECT_EQ(out.text(), std::string("a\r\n\0b", 5));
}

}  // namespace
}  // namespace stalvo
