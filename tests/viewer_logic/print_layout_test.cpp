// The printed report: 80 columns across the page's width, whole rows a page.
#include "viewer/print_layout.h"

#include <gtest/gtest.h>

namespace stalvo::viewer {
namespace {

// Runs LayOutPrint over a table of page sizes and row counts, comparing cell size, rows a page and
// page count. It then asks PageRows which rows fall on each page of a two-page report.
TEST(PrintLayoutTest, EightyColumnsFitTheWidthAndRowsFillPages) {
    struct Case {
        const char* what;
        int width, height;
        double aspect;
        int rows;
        PrintLayout expected;
    };
    // For the A4 page, 9400 / 80 gives a cell 117 wide, twice that is 234 high, and 13600 / 234
    // gives 58 whole rows. Cell width and rows a page never drop below 1, as the last two cases
    // show.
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
        const PrintLayout layout = LayOutPrint(c.width, c.height, c.aspect, c.rows);
        EXPECT_EQ(layout.cellWidth, c.expected.cellWidth) << c.what;
        EXPECT_EQ(layout.cellHeight, c.expected.cellHeight) << c.what;
        EXPECT_EQ(layout.rowsPerPage, c.expected.rowsPerPage) << c.what;
        EXPECT_EQ(layout.pages, c.expected.pages) << c.what;
        // A page 50 wide still gets cells of 1 pixel, 80 in all, so the bound is the larger of the
        // two.
        EXPECT_LE(layout.cellWidth * kPrintColumns, std::max(c.width, kPrintColumns)) << c.what;
    }
    const PrintLayout two = LayOutPrint(9400, 13600, 2.0, 59);
    EXPECT_EQ(PageRows(two, 0, 59).first, 0);
    // The end is one past the last row, so page 0 holds rows 0 to 57.
    EXPECT_EQ(PageRows(two, 0, 59).end, 58);
    EXPECT_EQ(PageRows(two, 1, 59).first, 58);
    EXPECT_EQ(PageRows(two, 1, 59).end, 59);
    EXPECT_EQ(PageRows(two, 2, 59).end, 59);
}

}  // namespace
}  // namespace stalvo::viewer
