/*
 * Cuts a report into rows of at most 80 codes and answers for them by row and cell. Lines pass
 * through AddPrintedLine, which keeps form feeds out of the rows, to AddLine, which wraps. Row and
 * Cell accept places outside the grid, so a caller can walk a fixed area whatever the report's
 * length.
 */
#include "viewer/text_grid.h"

namespace stalvo::viewer {

TextGrid TextGrid::FromReport(std::string_view bytes) {
    TextGrid grid;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            grid.AddPrintedLine(bytes.substr(start));
            break;
        }
        grid.AddPrintedLine(bytes.substr(start, end - start));
        // CR LF is stepped over as one ending; taken singly, the LF would add an empty row.
        if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
    }
    return grid;
}

void TextGrid::AddPrintedLine(std::string_view line) {
    if (line == "\f") {
        // The count so far is the index of the next row: a form feed after three rows stores 3.
        breaks_.push_back(RowCount());
        return;
    }
    AddLine(line);
}

TextGrid TextGrid::Ruler() {
    TextGrid grid;
    std::string first;
    for (int i = 0; i < kGridColumns / 8; ++i) {
        first += "+-------";
    }
    grid.rows_.push_back(first);
    static constexpr char kGroup[] = {'-', '-', '-', '+'};
    for (int row = 1; row < kGridLines; ++row) {
        // Row 1 takes the group's first character, so "+" falls on rows 4, 8 and on to 24.
        grid.rows_.emplace_back(1, kGroup[(row - 1) % 4]);
    }
    return grid;
}

void TextGrid::AddLine(std::string_view line) {
    const auto width = static_cast<std::size_t>(kGridColumns);
    bool wrapped = false;
    while (line.size() > width) {
        wrapped = true;
        // A blank at the 81st place still lets the first 80 characters fit.
        const std::size_t blank = line.substr(0, width + 1).find_last_of(' ');
        // A blank at 0 would give an empty row, so such a line is cut at 80 instead. With the
        // blank at index 80, the row keeps 80 characters and the blank itself is dropped.
        if (blank == std::string_view::npos || blank == 0) {
            rows_.emplace_back(line.substr(0, width));
            line.remove_prefix(width);
        } else {
            rows_.emplace_back(line.substr(0, blank));
            line.remove_prefix(blank + 1);
        }
    }
    // Blanks that wrapped off the end of a row hang there; they start no row of their own.
    if (!wrapped || !line.empty()) {
        rows_.emplace_back(line);
    }
}

std::string_view TextGrid::Row(int row) const {
    if (row < 0 || row >= RowCount()) {
        return {};
    }
    return rows_[static_cast<std::size_t>(row)];
}

std::uint8_t TextGrid::Cell(int row, int column) const {
    const std::string_view codes = Row(row);
    if (column < 0 || static_cast<std::size_t>(column) >= codes.size()) {
        return ' ';
    }
    return static_cast<std::uint8_t>(codes[static_cast<std::size_t>(column)]);
}

std::string TextGrid::Text() const {
    std::string text;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (i > 0) {
            text += '\n';
        }
        text += rows_[i];
    }
    return text;
}

}  // namespace stalvo::viewer
