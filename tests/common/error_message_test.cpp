// What the error boxes of both programs show: the message closed by a full stop as the main
// text, the file the error concerns as the second line, and the unattended time-out.
#include "common/error_message.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "common/io_error.h"

namespace stalvo {
namespace {

TEST(ErrorMessage, MainTextEndsWithAFullStopAndTheFileIsTheSecondLine) {
    EXPECT_EQ(
        ErrorMessageFor(IoError(io_code::kFileNotFound, "/x/Data/HORSE.IDX", IoOperation::kOpen)),
        (ErrorMessage{"File not found.", "/x/Data/HORSE.IDX"}));
    EXPECT_EQ(ErrorMessageFor(IoError(io_code::kReadBeyondEnd)),
              (ErrorMessage{"Read beyond end of file.", ""}));
    EXPECT_EQ(ErrorMessageFor(std::runtime_error("Already said.")),
              (ErrorMessage{"Already said.", ""}));
    EXPECT_EQ(ErrorMessageFor(std::runtime_error("")).text, ".");
    // A pipe or a device in a file's place: the box says which file it is.
    EXPECT_EQ(ErrorMessageFor(
                  IoError(io_code::kNotRegularFile, "/x/Exec/F1Memo.txt", IoOperation::kCreate)),
              (ErrorMessage{"F1Memo.txt is not a regular file.", "/x/Exec/F1Memo.txt"}));
    EXPECT_EQ(ErrorMessageFor(IoError(io_code::kNotRegularFile)).text, "Not a regular file.");
    // A note follows the file on the second line.
    EXPECT_EQ(ErrorMessageFor(IoError(io_code::kFileNotOpen, "/x/Data/jockey.MAP",
                                      IoOperation::kRead, "not opened at start: File not found")),
              (ErrorMessage{"I/O error 103.",
                            "/x/Data/jockey.MAP: not opened at start: File not found"}));
    EXPECT_EQ(ErrorMessageFor(IoError(io_code::kPathTooLong, "", IoOperation::kOpen, "at most 9")),
              (ErrorMessage{"Path too long.", "at most 9"}));
}

TEST(ErrorMessage, UnattendedTimeOutTakesWholeMillisecondsOnly) {
    struct Case {
        const char* value;  // nullptr: not set
        int ms;
    };
    const Case cases[] = {{nullptr, 0}, {"250", 250},         {"0", 0},      {"-5", 0}, {"12x", 0},
                          {"", 0},      {"3600000", 3600000}, {"3600001", 0}};
    for (const Case& c : cases) {
        if (c.value == nullptr) {
            ::unsetenv("STALVO_MESSAGE_TIMEOUT_MS");
        } else {
            ::setenv("STALVO_MESSAGE_TIMEOUT_MS", c.value, 1);
        }
        EXPECT_EQ(UnattendedMessageTimeoutMs(), c.ms) << (c.value ? c.value : "unset");
    }
    ::unsetenv("STALVO_MESSAGE_TIMEOUT_MS");
}

}  // namespace
}  // namespace stalvo
