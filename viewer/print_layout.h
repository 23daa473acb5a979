// How the report is laid out on printed pages: its 80 columns fill the page's printable width,
// each character cell as tall as the font needs for that width, as many rows a page as fit.
// The shells' printers draw each cell as the pane does (box pieces as strokes), so box lines
// join on paper and in a PDF too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/day_number.h"

namespace stalvo::viewer {

inline constexpr int kPrintColumns = 80;

// Rows of the text, first and one past the last.
struct RowRange {
    int first = 0;
    int end = 0;
};

// The height of the probe character the printed cell's shape is measured with.
inline constexpr int kPrintProbeHeight = 100;
// How many times as tall as wide a cell is, from the probe's `height` and `width`; a face that
// reports no width counts as twice as tall as wide.
double CellAspectOf(int height, int width);

struct PrintLayout {
    int cellWidth = 1;
    int cellHeight = 1;
    int rowsPerPage = 1;
    int pages = 1;  // a report without rows still prints one empty page
    // The rows of each page when the text breaks its pages itself (BreakPages); empty: every
    // page holds the next rowsPerPage rows.
    std::vector<RowRange> pageRows = {};
};

// Each page begins with its header line and an empty row, in the rows of the text.
inline constexpr int kPrintHeaderRows = 2;

// For a printable area of `width` × `height` device pixels, a font whose cell is `heightPerWidth`
// times as tall as it is wide, and `rows` rows of text below `headerRows` rows of each page.
PrintLayout LayOutPrint(int width, int height, double heightPerWidth, int rows,
                        int headerRows = kPrintHeaderRows);

// What each printed page says of itself: whose block it is, the day the block counted its days
// to, and the data folder it came from.
struct PrintTitle {
    std::string horseName;  // empty when no block is shown
    DayNumber madeFor = 0;  // 0 when not known
    std::string dataFolder;
};

// The header of `page` (from 0) of `pages` on a line of `columns` characters, each character in
// its cell as the rows below it are: the title from the first column, "page n of m" ending in the
// last, two blanks at least between them. A data folder too long for the room left is cut by
// CutFolder; a title that still does not fit (a line too narrow) keeps its start, and
// kFolderEllipsis ends it. The shells and the PDF draw these texts where they say, as they are.
struct PageHeader {
    std::string left;  // from column 0
    std::string right;
    int rightColumn = 0;  // where `right` begins
};
PageHeader PageHeaderOf(const PrintTitle& title, int page, int pages, int columns = kPrintColumns);

// What stands in for the folder names a cut leaves out.
inline constexpr std::string_view kFolderEllipsis = "...";

// `folder` in at most `columns` characters: whole as long as it fits; else its first name (the
// drive or the first folder below the root) and as many of its last names as fit, whole, with
// kFolderEllipsis in place of those between ("C:\Users\...\Stalvo\Data\"); without the
// first name when that does not fit either, and where even the last name is too long, its end.
// Both separators, '/' and '\', separate names.
std::string CutFolder(std::string_view folder, int columns);

// The rows of `page` (from 0): first and one past the last.
RowRange PageRows(const PrintLayout& layout, int page, int rows);

// Makes each of `breaks` (rows of `rows`, in order; TextGrid::PageBreaks) begin a page, the rows
// between two of them filling as many pages as they need; a break that would begin an empty
// page begins none.
void BreakPages(PrintLayout& layout, int rows, const std::vector<int>& breaks);

}  // namespace stalvo::viewer
