/*
 * Checks the exception that carries a file failure: the words for its code, the code an errno
 * value becomes, and the path and operation kept with it. Each test runs a table of cases through
 * one loop, and the tests share no state. Only the errno test needs a real folder, because there
 * the result depends on what exists on disk.
 */
#include "common/io_error.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "common/platform/file.h"
#include "tests/support/scratch_folder.h"

namespace stalvo {
namespace {

TEST(IoError, MessagesOfTheRuntime) {
    // Codes with no words of their own, here 131, 103, 0 and -1, fall back to "I/O error " and the
    // number, sign included.
    const struct {
        int code;
        const char* message;
    } cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {131, "I/O error 131"},
        {103, "I/O error 103"},
        {0, "I/O error 0"},
        {-1, "I/O error -1"},
    };
    for (const auto& c : cases) {
        const IoError error(c.code);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_STREQ(error.what(), c.message);
        EXPECT_EQ(IoError::MessageFor(c.code), c.message);
    }
}

// The platform layer asks for the folder of a missing file; the rest go by the code alone.
TEST(IoError, FromErrno) {
    namespace fs = std::filesystem;
    const test::ScratchFolder scratch("io_error");
    const fs::path folder = scratch.folder();
    const std::string inFolder = (folder / "CHART.IDX").string();
    // "Data" is never created in the scratch folder, so the same ENOENT gives kInvalidFilename
    // here but kFileNotFound for inFolder.
    const std::string inMissingFolder = (folder / "Data" / "CHART.IDX").string();
    // EIO has no code of its own in the mapping, so the errno value itself comes back as the code.
    const struct {
        int errnoValue;
        std::string path;
        int code;
    } cases[] = {
        {ENOENT, inFolder, io_code::kFileNotFound},
        {ENOENT, inMissingFolder, io_code::kInvalidFilename},
        {ENOENT, "CHART.IDX", io_code::kFileNotFound},  // the current folder exists
        {ENOTDIR, inFolder, io_code::kInvalidFilename},
        {ENAMETOOLONG, inFolder, io_code::kInvalidFilename},
        {EMFILE, inFolder, io_code::kTooManyOpenFiles},
        {ENFILE, inFolder, io_code::kTooManyOpenFiles},
        {EACCES, inFolder, io_code::kAccessDenied},
        {EPERM, inFolder, io_code::kAccessDenied},
        {EROFS, inFolder, io_code::kAccessDenied},
        {EISDIR, inFolder, io_code::kAccessDenied},
        {EIO, inFolder, EIO},
    };
    // The errno value is passed in, not provoked, so cases such as EMFILE or EROFS need no real
    // failure.
    for (const auto& c : cases) {
        const IoError error = platform::ErrnoError(c.errnoValue, c.path, IoOperation::kOpen);
        EXPECT_EQ(error.code(), c.code) << c.errnoValue << " " << c.path;
        EXPECT_EQ(error.path(), c.path);
        EXPECT_EQ(error.operation(), IoOperation::kOpen);
    }
}

// The file travels beside the message: what() stays the runtime's text alone.
TEST(IoError, KeepsTheFileOutsideTheMessage) {
    // The path splits after its last slash, which stays with the folder: "/x/Data/jockey.MAP"
    // gives "/x/Data/" and "jockey.MAP". Folder and name joined give the path again, even when
    // either is empty.
    const struct {
        std::string path;
        const char* fileName;
        const char* folder;
    } cases[] = {
        {"/x/Data/jockey.MAP", "jockey.MAP", "/x/Data/"},
        {"jockey.MAP", "jockey.MAP", ""},
        {"/x/Data/", "", "/x/Data/"},
        {"/CHART.IDX", "CHART.IDX", "/"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const IoError error(io_code::kFileNotFound, c.path, IoOperation::kRead);
        EXPECT_STREQ(error.what(), "File not found");
        EXPECT_EQ(error.path(), c.path);
        EXPECT_EQ(error.fileName(), c.fileName) << c.path;
        EXPECT_EQ(error.folder(), c.folder) << c.path;
        EXPECT_EQ(error.operation(), IoOperation::kRead);
        const IoError copy = error;  // as a throw copies it
        EXPECT_EQ(copy.path(), c.path);
    }
    // An error built from a code alone has kNone as its operation, and that name is empty, not
    // null.
    EXPECT_EQ(IoError(io_code::kReadBeyondEnd).operation(), IoOperation::kNone);
    EXPECT_STREQ(IoError::OperationName(IoOperation::kWrite), "write");
    EXPECT_STREQ(IoError::OperationName(IoOperation::kNone), "");
}

}  // namespace
}  // namespace stalvo
