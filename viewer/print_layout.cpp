/*
 * Turns a page size and a font's cell shape into whole-pixel cells, rows per page and a page
 * count, then tells which rows a page holds and what its header says. LayOutPrint comes first;
 * BreakPages may then replace its even division with explicit row ranges and a new page count,
 * which PageRows prefers when present. PageHeaderOf fits its texts to one line and uses CutFolder
 * for the folder.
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
    // An area of 4800 by 6600 with cells twice as tall as wide gives cells of 60 by 120, 55 rows
    // less 2 header rows = 53 a page, and 2 pages for 100 rows. The lower limits of 1 keep the
    // divisions below from dividing by zero.
    layout.cellWidth = std::max(1, width / kPrintColumns);
    layout.cellHeight =
        std::max(1, static_cast<int>(std::ceil(layout.cellWidth * std::max(heightPerWidth, 0.1))));
    layout.rowsPerPage = std::max(1, height / layout.cellHeight - std::max(headerRows, 0));
    layout.pages = std::max(1, (std::max(rows, 0) + layout.rowsPerPage - 1) / layout.rowsPerPage);
    return layout;
}

RowRange PageRows(const PrintLayout& layout, int page, int rows) {
    if (!layout.pageRows.empty()) {
        return page >= 0 && page < static_cast<int>(layout.pageRows.size())
                   ? layout.pageRows[static_cast<std::size_t>(page)]
                   : RowRange{};
    }
    // A page past the end starts at `rows` and so gets an empty range.
    const int first = std::clamp(page * layout.rowsPerPage, 0, std::max(rows, 0));
    return {first, std::min(first + layout.rowsPerPage, std::max(rows, 0))};
}

// With 50 rows a page, 120 rows and breaks at 30 and 90, the pages are 0-30, 30-80, 80-90 and
// 90-120.
void BreakPages(PrintLayout& layout, int rows, const std::vector<int>& breaks) {
    if (breaks.empty()) {
        return;
    }
    layout.pageRows.clear();
    rows = std::max(rows, 0);
    int first = 0;
    const auto fill = [&](int end) {
        for (; first < end; first = std::min(first + layout.rowsPerPage, end)) {
            layout.pageRows.push_back({first, std::min(first + layout.rowsPerPage, end)});
        }
    };
    for (const int row : breaks) {
        // `first` never passes `rows`, which clamp needs; a break at or before `first` fills
        // nothing.
        fill(std::clamp(row, first, rows));
    }
    fill(rows);
    if (layout.pageRows.empty()) {
        layout.pageRows.push_back({0, 0});
    }
    layout.pages = static_cast<int>(layout.pageRows.size());
}

PageHeader PageHeaderOf(const PrintTitle& title, int page, int pages, int columns) {
    PageHeader header;
    header.left = title.horseName.empty() ? std::string("Stalvo report") : title.horseName;
    if (title.madeFor != 0) {
        header.left += "   " + LongDateText(title.madeFor);
    }
    header.right = "page " + std::to_string(page + 1) + " of " + std::to_string(std::max(pages, 1));
    if (!title.dataFolder.empty()) {
        // The folder takes what the name, the day and the page number leave of the line.
        const int room = columns - static_cast<int>(header.right.size()) - 2 -
                         static_cast<int>(header.left.size()) - 3;
        // A left text of 20 and "page 1 of 3" (11) leave 80 - 11 - 2 - 20 - 3 = 44 columns. With
        // no more room than the ellipsis takes, the folder is left out.
        if (room > static_cast<int>(kFolderEllipsis.size())) {
            header.left += "   " + CutFolder(title.dataFolder, room);
        }
    }
    header.rightColumn = std::max(columns - static_cast<int>(header.right.size()), 0);
    const auto leftRoom = static_cast<std::size_t>(std::max(header.rightColumn - 2, 0));
    if (header.left.size() > leftRoom) {
        // Below three columns even the ellipsis is shortened, so the result never exceeds
        // leftRoom.
        const std::size_t kept =
            leftRoom > kFolderEllipsis.size() ? leftRoom - kFolderEllipsis.size() : 0;
        header.left =
            header.left.substr(0, kept) + std::string(kFolderEllipsis.substr(0, leftRoom - kept));
    }
    return header;
}

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

std::string CutFolder(std::string_view folder, int columns) {
    const std::size_t room = static_cast<std::size_t>(std::max(columns, 0));
    if (folder.size() <= room) {
        return std::string(folder);
    }
    const std::size_t ellipsis = kFolderEllipsis.size();
    if (room <= ellipsis) {
        return std::string(kFolderEllipsis.substr(0, room));
    }
    // The first name with the separator after it ("C:\", "/home/"), past any leading ones.
    std::size_t headEnd = 0;
    while (headEnd < folder.size() && IsSeparator(folder[headEnd])) {
        ++headEnd;
    }
    while (headEnd < folder.size() && !IsSeparator(folder[headEnd])) {
        ++headEnd;
    }
    const std::string_view head = folder.substr(0, std::min(headEnd + 1, folder.size()));
    // The last names: the longest end that begins at a separator and holds a name.
    std::size_t nameEnd = folder.size();
    // Trailing separators are skipped, or a lone "\" would count as a tail without a name.
    while (nameEnd > 0 && IsSeparator(folder[nameEnd - 1])) {
        --nameEnd;
    }
    std::string_view best;
    // Tails grow leftwards, so the first that doesn't fit ends the search. In 20 columns
    // "C:\Users\me\Stalvo\Data\" takes "\Stalvo\Data\" (3 + 3 + 13 = 19), while "\me\Stalvo\Data\"
    // would need 22.
    for (std::size_t at = nameEnd; at-- > head.size() - 1;) {
        if (!IsSeparator(folder[at])) {
            continue;
        }
        const std::string_view tail = folder.substr(at);
        if (head.size() + ellipsis + tail.size() <= room) {
            best = tail;
        } else {
            break;
        }
    }
    if (!best.empty()) {
        return std::string(head) + std::string(kFolderEllipsis) + std::string(best);
    }
    // Without the first name.
    for (std::size_t at = nameEnd; at-- > 0;) {
        if (IsSeparator(folder[at])) {
            const std::string_view tail = folder.substr(at);
            if (ellipsis + tail.size() > room) {
                break;
            }
            best = tail;
        }
    }
    if (!best.empty()) {
        return std::string(kFolderEllipsis) + std::string(best);
    }
    // Even the last name is too long: its end.
    return std::string(kFolderEllipsis) +
           std::string(folder.substr(folder.size() - (room - ellipsis)));
}

}  // namespace stalvo::viewer
