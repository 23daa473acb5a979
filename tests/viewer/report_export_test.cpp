// The report as UTF-8 text for the clipboard and for saving, and as its own bytes.
#include "viewer/report_export.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/io_error.h"
#include "common/layout.h"
#include "tests/report/block_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"

namespace stalvo::viewer {
namespace {

// Binary mode keeps CR LF pairs as they are on Windows, so comparisons are byte for byte. A file
// that cannot be opened reads as an empty string, with no error.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReportAsUtf8Test, BoxPiecesAndTheUnknownPersonMarkDecodedLineEndsChosen) {
    // These are code page 437 bytes: 0xDA 0xC4 0xC2 0xBF become ┌─┬┐ and 0x7F becomes ⌂ instead of
    // a control character. The plain | stays distinct from the box piece 0xB3.
    const std::string report = "\xDA\xC4\xC2\xBF\x7F\x7F\r\n\xB3 |\xB3\r\n\xC0\xC4\xC1\xD9\r\n";
    EXPECT_EQ(ReportAsUtf8(report, LineEnds::kAsInReport), "┌─┬┐⌂⌂\r\n│ |│\r\n└─┴┘\r\n");
    EXPECT_EQ(ReportAsUtf8(report, LineEnds::kLineFeeds), "┌─┬┐⌂⌂\n│ |│\n└─┴┘\n");
    // A carriage return on its own is no line end and stays.
    EXPECT_EQ(ReportAsUtf8("A\rB\n", LineEnds::kLineFeeds), "A\rB\n");
    const std::string block =
        ReportAsUtf8(stalvo::testing::SampleRunnerBytes(), LineEnds::kLineFeeds);
    // The line feed straight after the two blanks shows that trailing blanks stay while the
    // carriage return goes.
    EXPECT_NE(block.find("│        |  43        │jockey one      A2  \n"), std::string::npos);
}

TEST(SaveReportTest, UtfTextOrTheReportsOwnBytesAndErrorsAreRaised) {
    test::ScratchFolder dir;
    const std::string report = stalvo::testing::SampleRunnerBytes();
    SaveReport(dir / "text.txt", report, SaveForm::kUtf8Text);
    EXPECT_EQ(Bytes(dir / "text.txt"), ReportAsUtf8(report, LineEnds::kAsInReport));
    SaveReport(dir / "bytes.txt", report, SaveForm::kReportBytes);
    EXPECT_EQ(Bytes(dir / "bytes.txt"), report);
    // Caught by hand because EXPECT_THROW would check only the type, and the code matters here: a
    // missing folder must give kInvalidFilename.
    try {
        SaveReport(dir / "no/such/folder.txt", report, SaveForm::kUtf8Text);
        ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), io_code::kInvalidFilename);
    }
#ifndef _WIN32
    // Linux lets /dev/full be opened but fails writes to it, so the error has to come from writing
    // or flushing.
    EXPECT_THROW(SaveReport("/dev/full", report, SaveForm::kReportBytes), IoError);
    // A save that cannot be written whole (a full disk) keeps the file that was there, and
    // leaves no part beside it; through a link, the file it leads to, the link kept.
    { std::ofstream(dir / "kept.txt", std::ios::binary) << "kept"; }
    std::filesystem::create_symlink(dir / "kept.txt", dir / "link.txt");
    for (const char* name : {"kept.txt", "link.txt"}) {
        SCOPED_TRACE(name);
        {
            // The limit lasts only for this inner block; the full save through the link further
            // down needs it gone.
            test::FileSizeLimit limit(100);
            EXPECT_THROW(SaveReport(dir / name, report, SaveForm::kReportBytes), IoError);
        }
        // Both rounds read kept.txt, since the link leads there.
        EXPECT_EQ(Bytes(dir / "kept.txt"), "kept");
        EXPECT_FALSE(std::filesystem::exists(dir / (std::string(name) + ".part")));
    }
    // Renaming a finished file over the link itself would leave a plain file there and the old
    // text in kept.txt; the two checks rule that out.
    SaveReport(dir / "link.txt", report, SaveForm::kReportBytes);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
    EXPECT_EQ(Bytes(dir / "kept.txt"), report);
#endif
}

TEST(SuggestedFilePathTest, TheHorseAndTheDayInTheDocumentsFolder) {
    const DayNumber day = DateToDayNumber({2026, 12, 1});
    const std::string sep(1, kPathSeparator);
    struct Case {
        std::string folder;
        std::string horse;
        DayNumber day;
        std::string extension;
        std::string expected;
    };
    // A folder gets one separator whether or not it ends in one, and an empty folder gives a bare
    // file name. Day 0 drops the date, and an empty horse falls back to "Stalvo". The characters /
    // : * each turn into an underscore, while blanks and the apostrophe stay.
    const Case cases[] = {
        {"Docs", "SILVER DAWN", day, "txt", "Docs" + sep + "SILVER DAWN 2026-12-01.txt"},
        {"Docs" + sep, "SILVER DAWN", day, "pdf", "Docs" + sep + "SILVER DAWN 2026-12-01.pdf"},
        {"", "MISS O'MALLEY", day, "txt", "MISS O'MALLEY 2026-12-01.txt"},
        {"", "", day, "txt", "Stalvo 2026-12-01.txt"},
        {"", "A/B:C*D", 0, "txt", "A_B_C_D.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SuggestedFilePath(c.folder, c.horse, c.day, c.extension), c.expected) << c.horse;
    }
}

}  // namespace
}  // namespace stalvo::viewer
