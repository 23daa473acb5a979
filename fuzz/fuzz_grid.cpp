// Any bytes as the report file, through the text pane's character grid and the box pieces.
//
// No row is wider than 80 columns, and the grid holds the bytes and nothing else: each line
// of the file (ended by CR LF, a lone CR or a lone LF) is its rows one after the other, with
// one blank between two rows where the pane's word wrap broke the line (the blank it broke at)
// and nothing where it cut a line without a blank in reach; a word-wrapped row ends at the last
// blank in reach. A line of a form feed alone is no row but a page break before the next row. A
// cell holds its row's code, a blank past the row's end. Every code drawn as strokes gives
// rectangles inside its cell, for any cell size, and each arm of a box piece reaches the cell's
// edge on its side, so that the lines of neighbouring cells join. (Cells smaller than 4 by 8 pixels
// or wider than high, which no text font gives, are not tried.)
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "viewer/box_drawing.h"
#include "viewer/text_grid.h"

namespace {

using namespace stalvo::viewer;

// The cell sizes tried: 4 to 51 pixels wide, 8 to 146 high.
constexpr std::size_t kWidths = 48;
constexpr std::size_t kHeights = 139;

[[noreturn]] void Finding(const std::string& what) {
    stalvo::fuzz::ReportFinding("grid", what);
}

// The file's lines: CR LF, CR or LF ends one; a last line ending starts no line.
std::vector<std::string_view> LinesOf(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
            ++end;
        }
        lines.push_back(bytes.substr(start, end - start));
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
    }
    return lines;
}

void CheckText(const TextGrid& grid, std::string_view bytes) {
    int row = 0;
    std::vector<int> breaks;
    for (const std::string_view line : LinesOf(bytes)) {
        if (line == "\f") {
            // A form feed alone is no row; the rows after it begin a printed page.
            breaks.push_back(row);
            continue;
        }
        std::size_t at = 0;
        do {
            if (row >= grid.RowCount()) {
                Finding("the grid ends before the file's text does");
            }
            const std::string_view codes = grid.Row(row);
            if (line.substr(at, codes.size()) != codes) {
                Finding("row " + std::to_string(row) + " is not the file's text");
            }
            const std::size_t rowStart = at;
            at += codes.size();
            if (at < line.size()) {
                // The line wraps here. A word wrap breaks at the last blank that still fits
                // (the 81st place is in reach); without one the line is cut at 80 columns.
                const std::size_t from = line[at] == ' ' ? at + 1 : rowStart + 1;
                const std::string_view reach =
                    line.substr(from, rowStart + kGridColumns + 1 - from);
                if (reach.find(' ') != std::string_view::npos ||
                    (line[at] != ' ' && codes.size() != kGridColumns)) {
                    Finding("row " + std::to_string(row) + " does not wrap where the pane does");
                }
                at += line[at] == ' ' ? 1 : 0;
            }
            ++row;
        } while (at < line.size());
    }
    if (row != grid.RowCount()) {
        Finding("the grid has rows the file's text does not");
    }
    if (breaks != grid.pageBreaks()) {
        Finding("the page breaks are not the lines of a form feed alone");
    }
}

void CheckPieces(std::uint8_t code, Size cell) {
    const auto rects = DrawnRects(code, cell);
    if (rects.empty() == IsDrawnPiece(code)) {
        Finding("code " + std::to_string(code) + ": strokes and glyph disagree");
    }
    bool up = false, down = false, left = false, right = false;
    for (const Rect& r : rects) {
        if (r.width <= 0 || r.height <= 0 || r.left < 0 || r.top < 0 ||
            r.left + r.width > cell.width || r.top + r.height > cell.height) {
            Finding("code " + std::to_string(code) + ": a stroke outside its cell of " +
                    std::to_string(cell.width) + "x" + std::to_string(cell.height));
        }
        up = up || r.top == 0;
        down = down || r.top + r.height == cell.height;
        left = left || r.left == 0;
        right = right || r.left + r.width == cell.width;
    }
    if (const auto arms = BoxArmsOf(code)) {
        const auto reaches = [](Weight w, bool edge) { return w == Weight::kNone || edge; };
        if (!reaches(arms->up, up) || !reaches(arms->down, down) || !reaches(arms->left, left) ||
            !reaches(arms->right, right)) {
            Finding("code " + std::to_string(code) + ": an arm stops short of the cell's edge");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TextGrid grid = TextGrid::FromReport(bytes);
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (grid.Row(row).size() > static_cast<std::size_t>(kGridColumns)) {
            Finding("row " + std::to_string(row) + " is wider than 80 columns");
        }
        for (int column = 0; column <= kGridColumns; ++column) {
            const std::string_view codes = grid.Row(row);
            const auto expected = static_cast<std::size_t>(column) < codes.size()
                                      ? static_cast<std::uint8_t>(codes[column])
                                      : std::uint8_t{' '};
            if (grid.Cell(row, column) != expected) {
                Finding("cell " + std::to_string(row) + "," + std::to_string(column));
            }
        }
    }
    CheckText(grid, bytes);

    // The cell sizes of the pane's fonts, the smallest cell a font gives (4 by 8), and one the
    // input chooses, no wider than high, as the cells of a text font are.
    std::vector<Size> cells = {{8, 16}, {9, 18}, {10, 20}, {4, 8}, {5, 11}, {7, 15}};
    if (size >= 2) {
        const int width = 4 + data[0] % kWidths;
        cells.push_back(Size{width, std::max(8, width) + data[1] % 96});
    }
    // The strokes depend on the code and the cell size alone: each pair is checked once in a
    // process, so that the executions go to the grid.
    static std::vector<bool> checked(256 * kWidths * kHeights);
    bool seen[256] = {};
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (const char c : grid.Row(row)) {
            seen[static_cast<std::uint8_t>(c)] = true;
        }
    }
    for (int code = 0; code < 256; ++code) {
        for (const Size cell : cells) {
            const std::size_t at = (static_cast<std::size_t>(code) * kWidths +
                                    static_cast<std::size_t>(cell.width - 4)) *
                                       kHeights +
                                   static_cast<std::size_t>(cell.height - 8);
            if (seen[code] && !checked[at]) {
                checked[at] = true;
                CheckPieces(static_cast<std::uint8_t>(code), cell);
            }
        }
    }
    return 0;
}
