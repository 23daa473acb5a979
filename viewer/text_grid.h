// The text pane as a grid of character cells: the report file's bytes become rows of code
// page 437 codes, 80 columns wide, of which the pane shows the first 25. A shell draws each
// cell (box_drawing.h says which codes are drawn as strokes); it never sees the file's lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stalvo::viewer {

inline constexpr int kGridColumns = 80;
inline constexpr int kGridLines = 25;  // rows in view; the pane has no scroll bars

class TextGrid {
  public:
    TextGrid() = default;

    // The report as the pane shows it. CR LF ends a line (a lone CR or LF too); a line longer
    // than the pane wraps as the pane's word wrap does: after the last blank that still fits,
    // or at the 80th column when the line has no such blank. A last line ending starts no row.
    // A line that is a form feed alone is no row: printed, the rows after it begin a page.
    static TextGrid FromReport(std::string_view bytes);

    // What the pane shows until a report exists: "+-------" ten times, then 24 rows of one
    // character each, the group "-", "-", "-", "+" over and over.
    static TextGrid Ruler();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The rows a printed page must begin with (the form feeds' places), in order.
    const std::vector<int>& pageBreaks() const { return breaks_; }
    // The codes of a row (at most kGridColumns of them).
    std::string_view Row(int row) const;
    // The code in a cell; a blank past the end of a row or below the last row.
    std::uint8_t Cell(int row, int column) const;

    // The rows, one per line, each ended by '\n' but the last (as the pane's text reads).
    std::string Text() const;

    friend bool operator==(const TextGrid&, const TextGrid&) = default;

  private:
    void AddLine(std::string_view line);
    // AddLine, or a page break for a form feed alone.
    void AddPrintedLine(std::string_view line);

    std::vector<std::string> rows_;
    std::vector<int> breaks_;
};

}  // namespace stalvo::viewer
