// The pane's grid: lines at their endings, the wrap of a line longer than the pane, the ruler.
#include "viewer/text_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stalvo::viewer {
namespace {

// Turns report bytes into a grid and compares its rows with a table of expected ones. The helper
// copies the rows into a vector of strings, so one comparison covers both their number and their
// text. Further tests read cells outside the text and check the ruler against its repeating
// pattern.
std::vector<std::string> Rows(const TextGrid& grid) {
    std::vector<std::string> rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        rows.emplace_back(grid.Row(r));
    }
    return rows;
}

TEST(TextGrid, LinesEndAtCrLfAndLongLinesWrapAsTheWordWrapDoes) {
    const std::string eighty(80, 'x');
    // The blank at index 75 is the last one within 80 columns, since the b's run on to index 85.
    // The line breaks there and loses that blank, leaving rows of 75 and 13 characters.
    const std::string words = std::string(75, 'a') + " bbbbbbbbbb cc";  // 89 characters
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"empty report", "", {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR and lone LF", "a\rb\nc", {"a", "b", "c"}},
        {"empty lines kept", "a\r\n\r\nb", {"a", "", "b"}},
        {"exactly 80 columns", eighty, {eighty}},
        {"81st character wraps", eighty + "y", {eighty, "y"}},
        {"a blank in the 81st place", eighty + " next", {eighty, "next"}},
        {"wraps after the last blank that fits", words, {std::string(75, 'a'), "bbbbbbbbbb cc"}},
        {"blanks that wrap off start no row", eighty + " ", {eighty}},
        {"cp437 codes kept as they are",
         "\xDA\xC4\xBF\r\n\xB3\x7F\xB3",
         {"\xDA\xC4\xBF", "\xB3\x7F\xB3"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rows(TextGrid::FromReport(c.bytes)), c.rows) << c.name;
    }
}

TEST(TextGrid, CellsPastTheTextAreBlank) {
    const TextGrid grid = TextGrid::FromReport("ab\r\n");
    EXPECT_EQ(grid.Cell(0, 1), 'b');
    EXPECT_EQ(grid.Cell(0, 2), ' ');
    // One line gives one row, so row 1 already lies below the text.
    EXPECT_EQ(grid.Cell(1, 0), ' ');
    EXPECT_EQ(grid.Cell(-1, -1), ' ');
}

TEST(TextGrid, RulerFillsTheViewExactly) {
    const TextGrid ruler = TextGrid::Ruler();
    ASSERT_EQ(ruler.RowCount(), kGridLines);
    EXPECT_EQ(ruler.Row(0).size(), static_cast<std::size_t>(kGridColumns));
    EXPECT_EQ(ruler.Row(0).substr(0, 16), "+-------+-------");
    // Repeats every eight rows from row 1 on: row 4 takes index 3, a plus, and row 9 is back at
    // index 0, a dash.
    const char expected[] = "---+---+";
    for (int row = 1; row < kGridLines; ++row) {
        EXPECT_EQ(ruler.Row(row), std::string(1, expected[(row - 1) % 8])) << row;
    }
}

}  // namespace
}  // namespace stalvo::viewer
