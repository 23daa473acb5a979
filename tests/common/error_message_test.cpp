// What the error boxes of both programs show: the message closed by a full stop as the main
// text, the file the error concerns as the second line, and the unattended time-out.
#include "common/error_message.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "common/io_error.h"
#include "common/program_texts.h"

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

// A code the system gave that has no name of its own keeps "I/O error N" as its text, and the
// system's words follow the file on the second line.
TEST(ErrorMessage, ASystemCodeShownByNumberHasTheSystemsWordsInTheNote) {
    const std::string number = std::to_string(ENOSPC);
    EXPECT_EQ(
        ErrorMessageFor(
            IoError::FromErrno(ENOSPC, "/x/Exec/F1Memo.txt", IoOperation::kWrite, true)),
        (ErrorMessage{"I/O error " + number + ".", "/x/Exec/F1Memo.txt: no space left on device"}));
#ifndef _WIN32
    EXPECT_EQ(
        ErrorMessageFor(IoError::FromErrno(ELOOP, "/x/Data/HORSE.IDX", IoOperation::kOpen, true)),
        (ErrorMessage{"I/O error " + std::to_string(ELOOP) + ".",
                      "/x/Data/HORSE.IDX: too many levels of symbolic links"}));
#endif
    // A code with a name of its own needs no note.
    EXPECT_EQ(
        ErrorMessageFor(IoError::FromErrno(ENOENT, "/x/Data/HORSE.IDX", IoOperation::kOpen, true)),
        (ErrorMessage{"File not found.", "/x/Data/HORSE.IDX"}));
    EXPECT_EQ(
        ErrorMessageFor(IoError::FromErrno(EACCES, "/x/Data/HORSE.IDX", IoOperation::kOpen, true)),
        (ErrorMessage{"File access denied.", "/x/Data/HORSE.IDX"}));
}

// The copy of a box on the standard error stream: the text, then the file and the note in
// parentheses, one line in the form a terminal may show.
TEST(ErrorMessage, TheStandardErrorCopyKeepsTheFileAndTheNote) {
    EXPECT_EQ(StandardErrorLine(
                  "Stalvo32", ErrorMessageFor(IoError(io_code::kFileNotOpen, "/x/Data/jockey.MAP",
                                                      IoOperation::kRead, "not opened at start"))),
              "Stalvo32: I/O error 103. (/x/Data/jockey.MAP: not opened at start)\n");
    EXPECT_EQ(StandardErrorLine("Stalvo32", ErrorMessage{"Already said.", ""}),
              "Stalvo32: Already said.\n");
    EXPECT_EQ(StandardErrorLine("Stalvo32", ErrorMessage{"File not found.", "/x/\x1b[2J\nB"}),
              "Stalvo32: File not found. (/x/\\x1B[2J\\x0AB)\n");
    // The advice follows on a line of its own, its lines joined.
    EXPECT_EQ(StandardErrorLine("Stalvo32", ErrorMessage{"Invalid filename.", "/x/Data/CHART.MAP",
                                                         "Put them in /x/Data/:\nCHART.IDX"}),
              "Stalvo32: Invalid filename. (/x/Data/CHART.MAP)\n"
              "Stalvo32: Put them in /x/Data/: CHART.IDX\n");
}

// Control bytes are written as \xHH and a huge text is cut in its middle, never inside a
// UTF-8 character; everything else passes as it is.
// One box on both systems: titled with the program, the lines under the text in one order, and
// the single text of a box that has one (Win32's) the two parts a blank line apart.
TEST(ErrorMessage, TheStandardBoxHasOneLayout) {
    struct Case {
        ErrorMessage message;
        std::string under;
        std::string oneText;
    };
    const Case cases[] = {
        {{"File not found.", "/d/HORSE.IDX", "Put the files in /d:\nHORSE.IDX"},
         "/d/HORSE.IDX\nPut the files in /d:\nHORSE.IDX",
         "File not found.\n\n/d/HORSE.IDX\nPut the files in /d:\nHORSE.IDX"},
        {{"File not found.", "/d/HORSE.IDX"}, "/d/HORSE.IDX", "File not found.\n\n/d/HORSE.IDX"},
        {{"Disk full.", "", "Make room."}, "Make room.", "Disk full.\n\nMake room."},
        {{"Whoa!  Only one.", ""}, "", "Whoa!  Only one."},
    };
    for (const Case& c : cases) {
        const StandardBox box = StandardBoxOf(kLauncherName, c.message);
        EXPECT_EQ(box.title, "Stalvo16");
        EXPECT_EQ(box.text, c.message.text);
        EXPECT_EQ(box.under, c.under);
        EXPECT_EQ(box.OneText(), c.oneText);
    }
}

TEST(ErrorMessage, TerminalTextEscapesControlBytesAndCutsAHugeText) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"HORSE.IDX: the file is missing", "HORSE.IDX: the file is missing"},
        {"\x1b[2J clear", "\\x1B[2J clear"},
        {"A\0B"s, "A\\x00B"},
        {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
        {"del\x7f, bell\x07", "del\\x7F, bell\\x07"},
        // U+009B (CSI as one character) in UTF-8; é and … are left alone.
        {"\xc2\x9b"
         "2J \xc3\xa9 \xe2\x80\xa6",
         "\\xC2\\x9B"
         "2J \xc3\xa9 \xe2\x80\xa6"},
        {"C:\\Users\\ann", "C:\\Users\\ann"},
        {std::string(kMessageLimit, 'a'), std::string(kMessageLimit, 'a')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalText(c.text), c.shown) << c.text;
    }
    const std::string huge = "horse \"" + std::string(5000000, 'A') + "\": is too long";
    const std::string cut = TerminalText(huge);
    EXPECT_LT(cut.size(), kMessageLimit + 100);
    EXPECT_EQ(cut.substr(0, 10), "horse \"AAA");
    EXPECT_TRUE(cut.ends_with("AAA\": is too long")) << cut.substr(cut.size() - 40);
    // What is kept and what is said to be left out add up to the whole text.
    const std::size_t open = cut.find("…(");
    const std::size_t close = cut.find(" bytes left out)…");
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    std::string count = cut.substr(open + std::string("…(").size(), close - open - 4);
    std::erase(count, ',');
    const std::size_t tail = cut.size() - close - std::string(" bytes left out)…").size();
    EXPECT_EQ(open + std::stoull(count) + tail, huge.size()) << cut.substr(open, 40);
    // A text of two-byte characters after one of one byte is cut between characters on both
    // sides of the mark.
    std::string accents = "!";
    for (std::size_t i = 0; i < kMessageLimit; ++i) {
        accents += "\xc3\xa9";
    }
    const std::string cutAccents = TerminalText(accents);
    const std::size_t before = cutAccents.find("…(");
    const std::size_t after = cutAccents.find(")…");
    ASSERT_NE(before, std::string::npos);
    ASSERT_NE(after, std::string::npos);
    EXPECT_EQ(cutAccents.substr(before - 2, 2), "\xc3\xa9");
    EXPECT_EQ(cutAccents.substr(after + std::string(")…").size(), 2), "\xc3\xa9");
    EXPECT_TRUE(cutAccents.ends_with("\xc3\xa9"));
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
