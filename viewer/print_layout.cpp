#include "viewer/print_layout.h"

#include <algorithm>
#include <cmath>

namespace stalvo::viewer {

PrintLayout LayOutPrint(int width, int height, double heightPerWidth, int rows) {
    PrintLayout layout;
    layout.cellWidth = std::max(1, width / kPrintColumns);
    layout.cellHeight =
        std::max(1, static_cast<int>(std::ceil(layout.cellWidth * std::max(heightPerWidth, 0.1))));
    layout.rowsPerPage = std::max(1, height / layout.cellHeight);
    layout.pages = std::max(1, (std::max(rows, 0) + layout.rowsPerPage - 1) / layout.rowsPerPage);
    return layout;
}

RowRange PageRows(const PrintLayout& layout, int page, int rows) {
    const int first = std::clamp(page * layout.rowsPerPage, 0, std::max(rows, 0));
    return {first, std::min(first + layout.rowsPerPage, std::max(rows, 0))};
}

}  // namespace stalvo::viewer
