// The printed report: 80 columns across the page's width, whole rows a page.
#include "viewer/print_layout.h"

#include <gtest/gtest.h>

namespace stalvo::viewer {
namespace {

TEST(PrintLayoutTest, EightyColumnsFitTheWidthAndRowsFillPages) {
    struct Case {
        const char* what;
        int width, height;
        double aspect;
        int rows;
        PrintLayout expected;
    };
    const Case cases[] = {
        // A4 at 1200 dpi less margins: 9400 × 13600 pixels; a DejaVu Sans Mono cell is 2 × as
        // tall as wide (roughly).
        {"an A4 page", 9400, 13600, 2.0, 23, {117, 234, 58, 1}},
        {"rows past one page", 9400, 13600, 2.0, 59, {117, 234, 58, 2}},
        {"exactly one page", 9400, 13600, 2.0, 58, {117, 234, 58, 1}},
        {"no rows still one page", 9400, 13600, 2.0, 0, {117, 234, 58, 1}},
        {"a width below 80 pixels", 50, 100, 2.0, 3, {1, 2, 50, 1}},
        {"a page lower than one cell", 8000, 10, 2.0, 3, {100, 200, 1, 3}},
    };
    for (const Case& c : cases) {
        const PrintLayout layout = LayOutPrint(c.width, c.height, c.aspect, c.rows, 0);
        EXPECT_EQ(layout.cellWidth, c.expected.cellWidth) << c.what;
        EXPECT_EQ(layout.cellHeight, c.expected.cellHeight) << c.what;
        EXPECT_EQ(layout.rowsPerPage, c.expected.rowsPerPage) << c.what;
        EXPECT_EQ(layout.pages, c.expected.pages) << c.what;
        EXPECT_LE(layout.cellWidth * kPrintColumns, std::max(c.width, kPrintColumns)) << c.what;
    }
    const PrintLayout two = LayOutPrint(9400, 13600, 2.0, 59, 0);
    EXPECT_EQ(PageRows(two, 0, 59).first, 0);
    EXPECT_EQ(PageRows(two, 0, 59).end, 58);
    EXPECT_EQ(PageRows(two, 1, 59).first, 58);
    EXPECT_EQ(PageRows(two, 1, 59).end, 59);
    EXPECT_EQ(PageRows(two, 2, 59).end, 59);
}

// Each page gives its first rows to its header: the horse, the day the block was made for, the
// data folder, and "page n of m".
TEST(PrintLayoutTest, PagesBeginWithTheirHeader) {
    const PrintLayout layout = LayOutPrint(9400, 13600, 2.0, 59);
    EXPECT_EQ(layout.rowsPerPage, 58 - kPrintHeaderRows);
    EXPECT_EQ(layout.pages, 2);
    EXPECT_EQ(LayOutPrint(9400, 13600, 2.0, 56).pages, 1);

    const PrintTitle title{"SILVER DAWN", DateToDayNumber({2026, 12, 21}), "/home/ann/Data/"};
    const PageHeader first = PageHeaderOf(title, 0, 2);
    EXPECT_EQ(first.left, "SILVER DAWN   Mon 21-Dec-2026   /home/ann/Data/");
    EXPECT_EQ(first.right, "page 1 of 2");
    EXPECT_EQ(PageHeaderOf(title, 1, 2).right, "page 2 of 2");
    // The page number ends in the last column; on a line too narrow for the title, the title
    // keeps its start and two blanks before the number.
    EXPECT_EQ(first.rightColumn, kPrintColumns - 11);
    const PageHeader narrow = PageHeaderOf(title, 9, 10, 20);
    EXPECT_EQ(narrow.right, "page 10 of 10");
    EXPECT_EQ(narrow.rightColumn, 7);
    EXPECT_EQ(narrow.left, "SI...");
    EXPECT_EQ(PageHeaderOf(title, 0, 1, 14).left, ".");
    EXPECT_EQ(PageHeaderOf(title, 0, 1, 10).left, "");
    EXPECT_EQ(PageHeaderOf(title, 0, 1, 10).rightColumn, 0);
    // no block shown, no day known
    EXPECT_EQ(PageHeaderOf({"", 0, "D/"}, 0, 0).left, "Stalvo report   D/");
    EXPECT_EQ(PageHeaderOf({"", 0, "D/"}, 0, 0).right, "page 1 of 1");
}

// A long data folder gives way between its first and its last names, never within a name, so
// that the header fits its line and the page number shows.
TEST(PrintLayoutTest, ALongDataFolderIsCutAtASeparator) {
    struct Case {
        const char* what;
        const char* folder;
        int columns;
        const char* cut;
    };
    const Case cases[] = {
        {"short enough", "/home/ann/Data/", 15, "/home/ann/Data/"},
        {"Linux", "/home/ann/racing/sets/2026/Data/", 24, "/home/.../2026/Data/"},
        {"Windows", "C:\\Users\\ann\\QuillmereData\\Stalvo\\Data\\", 24, "C:\\...\\Stalvo\\Data\\"},
        {"the first name does not fit too", "/verylongname/a/Data/", 12, ".../a/Data/"},
        {"without an end separator", "/home/ann/racing/Data", 16, "/home/.../Data"},
        {"a last name too long for the room",
         "/home/"
         "abcdefghijklmnopqrstuvwxyz/",
         10, "...uvwxyz/"},
        {"no room but for the ellipsis", "/home/ann/Data/", 3, "..."},
    };
    for (const Case& c : cases) {
        const std::string cut = CutFolder(c.folder, c.columns);
        EXPECT_EQ(cut, c.cut) << c.what;
        EXPECT_LE(cut.size(), static_cast<std::size_t>(c.columns)) << c.what;
    }
    // In the header: the line's 80 columns, the folder's last names whole.
    const std::string folder = "/home/ann/" + std::string(60, 'x') + "/sets/Data/";
    const PrintTitle title{"SILVER DAWN", DateToDayNumber({2026, 12, 21}), folder};
    const PageHeader header = PageHeaderOf(title, 9, 10);
    EXPECT_EQ(header.left, "SILVER DAWN   Mon 21-Dec-2026   /home/.../sets/Data/");
    EXPECT_LE(header.left.size() + 2 + header.right.size(),
              static_cast<std::size_t>(kPrintColumns));
}

}  // namespace
}  // namespace stalvo::viewer
