/*
 * Fits the report's rows to a printed page and gives each page its row range and header.
 * LayOutPrint comes first, as PageRows relies on its rowsPerPage being at least 1.
 */
#include "viewer/print_layout.h"

#include <algorithm>
#include <cmath>

#include "report/date_text.h"

namespace stalvo::viewer {

double CellAspectOf(int height, int width) {
    return width > 0 && height > 0 ? static_cast<double>(height) / width : 2.0;
}

PrintLayout LayOutPrint(int width, int height, double heightPerWidth, int rows, int headerRows) {
    PrintLayout layout;
    layout.cellWidth = std::max(1, width / kPrintColumns);
    // Rounded up, so a glyph is not cut off at the bottom.
    layout.cellHeight =
        std::max(1, static_cast<int>(std::ceil(layout.cellWidth * std::max(heightPerWidth, 0.1))));
    layout.rowsPerPage = std::max(1, height / layout.cellHeight - std::max(headerRows, 0));
    // Division rounding up: a 4800 × 6400 area at aspect 2 has 60 × 120 cells and 53 - 2 = 51 rows
    // a page, so 60 rows give 110 / 51 = 2 pages.
    layout.pages = std::max(1, (std::max(rows, 0) + layout.rowsPerPage - 1) / layout.rowsPerPage);
    return layout;
}

RowRange PageRows(const PrintLayout& layout, int page, int rows) {
    const int first = std::clamp(page * layout.rowsPerPage, 0, std::max(rows, 0));
    return {first, std::min(first + layout.rowsPerPage, std::max(rows, 0))};
}

PageHeader PageHeaderOf(const PrintTitle& title, int page, int pages) {
    PageHeader header;
    header.left = title.horseName.empty() ? std::string("Stalvo report") : title.horseName;
    if (title.madeFor != 0) {
        header.left += "   " + LongDateText(title.madeFor);
    }
    if (!title.dataFolder.empty()) {
        header.left += "   " + title.dataFolder;
    }
    header.right = "page " + std::to_string(page + 1) + " of " + std::to_string(std::max(pages, 1));
    return header;
}

}  // namespace stalvo::viewer
