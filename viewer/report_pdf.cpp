/*
 * Builds a PDF in memory from a report and writes it out as one string. ReportPdf splits the
 * report into pages; for each, PageContent sends the header and the rows to a fresh PageDrawing,
 * which sorts them into text, filled rectangles and stroked houses and joins these into one
 * content stream. PdfDocument numbers the objects and notes their byte offsets, so a number is
 * reserved before anything refers to it and Finish comes last.
 */
#include "viewer/report_pdf.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "common/io_error.h"
#include "common/platform/file.h"
#include "common/text_out.h"
#include "report/cp437.h"
#include "viewer/box_drawing.h"
#include "viewer/text_grid.h"

namespace stalvo::viewer {
namespace {

// Courier's metrics, in thousandths of the font size: every glyph is as wide as every other.
constexpr int kCourierAdvance = 600;
constexpr int kCourierAscent = 629;
constexpr int kCourierDescent = 157;
constexpr int kCourierHeight = 1000;

// In layout units: (612 - 72) * 10 = 5400 wide and, below, (792 - 72) * 10 = 7200 high.
constexpr int kPrintableWidth = (kPdfPageWidth - 2 * kPdfMargin) * kPdfUnitsPerPoint;
constexpr int kPrintableHeight = (kPdfPageHeight - 2 * kPdfMargin) * kPdfUnitsPerPoint;

constexpr char kUnknownGlyph = '?';
// The house sign ⌂, which the block prints for a jockey or trainer not on file.
constexpr std::uint8_t kHouseCode = 0x7F;

// The characters the Windows character set puts at 0x80 … 0x9F (0: none there).
constexpr std::array<char16_t, 32> kWindowsHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte of the Windows character set (the font's encoding) that shows `c`.
char WindowsByteOf(char16_t c) {
    // Here the code point and the byte are equal. 0x7F to 0x9F are left out because they are
    // control characters as code points, while the bytes from 0x80 show other characters.
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    const auto* found = std::find(kWindowsHigh.begin(), kWindowsHigh.end(), c);
    // Zero marks an empty slot, so a zero `c` would find one and must be refused. Otherwise the
    // index gives the byte: 0x0192 at index 3 becomes 0x83.
    if (c != 0 && found != kWindowsHigh.end()) {
        return static_cast<char>(0x80 + (found - kWindowsHigh.begin()));
    }
    return kUnknownGlyph;
}

// A header's bytes are the system's 8-bit text (names, the data folder): the font shows each
// one that is a character of the Windows character set.
std::string HeaderBytes(std::string_view text) {
    std::string bytes(text);
    for (char& c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // The order keeps the table index in range: only 0x80 to 0x9F reach the lookup, as 0 to
        // 31. Each byte is replaced by one byte, so the header keeps its length and its columns.
        const bool shown =
            (u >= 0x20 && u < 0x7F) || u >= 0xA0 || (u >= 0x80 && kWindowsHigh[u - 0x80] != 0);
        if (!shown) {
            c = kUnknownGlyph;
        }
    }
    return bytes;
}

// A PDF string literal of the font's bytes.
std::string Literal(std::string_view bytes) {
    std::string out = "(";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // A bare parenthesis could end or nest the literal, and a backslash would start an escape.
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7F) {
            // Always three digits, so that a digit following in the text is not read as part of
            // the escape: 0xE9 becomes \351.
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", unsigned{u});
            out += octal;
        } else {
            out += c;
        }
    }
    return out + ")";
}

// The document's title, in the PDF's own text encoding (Latin-1 but for 0x7F … 0x9F).
std::string DocumentTitle(const PrintTitle& title) {
    std::string text = title.horseName.empty() ? "Stalvo report" : title.horseName;
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || (u >= 0x7F && u < 0xA0)) {
            c = kUnknownGlyph;
        }
    }
    return text;
}

std::string Decimal(double value) {
    char text[32];
    // PDF numbers have no exponent form, so the value is written in fixed notation: 0.1 as 0.100.
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Draws one page's text and pieces in the layout's units, y growing downwards from the top left
// corner of the printable area.
class PageDrawing {
  public:
    // The font size makes one glyph advance equal one cell, and the baseline centres ascent plus
    // descent in the cell's height. A cell of 60 by 100 gives size 60 * 1000 / 600 = 100 and
    // baseline (100 - 78.6) / 2 + 62.9 = 73.6 below the cell's top.
    explicit PageDrawing(const PrintLayout& layout)
        : layout_(layout),
          fontSize_(static_cast<double>(layout.cellWidth) * kCourierHeight / kCourierAdvance),
          baseline_((layout.cellHeight -
                     fontSize_ * (kCourierAscent + kCourierDescent) / kCourierHeight) /
                        2 +
                    fontSize_ * kCourierAscent / kCourierHeight) {}

    void Text(int column, int row, std::string_view bytes) {
        // True for an empty run as well as for one of blanks; neither leaves a mark on the page.
        if (bytes.find_first_not_of(' ') == std::string_view::npos) {
            return;
        }
        // Content mirrors the y axis, so the -1 turns the glyphs upright again. Tm sets an
        // absolute position, so no run depends on where the one before it ended.
        text_ += "1 0 0 -1 " + std::to_string(column * layout_.cellWidth) + " " +
                 Decimal(row * layout_.cellHeight + baseline_) + " Tm " + Literal(bytes) + " Tj\n";
    }

    void Piece(int column, int row, std::uint8_t code) {
        const int left = column * layout_.cellWidth;
        const int top = row * layout_.cellHeight;
        // The rectangles are relative to the cell, hence the added left and top. They are only
        // collected here; Content fills them all with one operator.
        for (const Rect& r : DrawnRects(code, {layout_.cellWidth, layout_.cellHeight})) {
            rects_ += std::to_string(left + r.left) + " " + std::to_string(top + r.top) + " " +
                      std::to_string(r.width) + " " + std::to_string(r.height) + " re\n";
        }
    }

    // The house sign of code page 437, which Courier has not: its floor, walls and pointed roof
    // as one closed line of the box lines' width.
    void House(int column, int row) {
        const double w = layout_.cellWidth;
        const double h = layout_.cellHeight;
        const double x = column * w;
        const double y = row * h;
        const auto point = [&](double px, double py) { return Decimal(px) + " " + Decimal(py); };
        // With y growing downwards the floor at 0.75 h lies below the wall tops at 0.5 h and the
        // roof's tip at 0.3 h. The closing h draws the left wall.
        houses_ += point(x + 0.2 * w, y + 0.75 * h) + " m " + point(x + 0.8 * w, y + 0.75 * h) +
                   " l " + point(x + 0.8 * w, y + 0.5 * h) + " l " +
                   point(x + 0.5 * w, y + 0.3 * h) + " l " + point(x + 0.2 * w, y + 0.5 * h) +
                   " l h\n";
    }

    // The row `row` of the page: its glyphs in runs between the drawn pieces.
    void GridRow(int row, std::string_view codes) {
        // Blanks stay in the run, since each glyph advances exactly one cell. For "AB", a piece
        // and "C", the text AB goes to column 0, the piece to 2 and C to 3.
        std::string run;
        int runStart = 0;
        for (std::size_t column = 0; column < codes.size(); ++column) {
            const auto code = static_cast<std::uint8_t>(codes[column]);
            if (IsDrawnPiece(code) || code == kHouseCode) {
                Text(runStart, row, run);
                run.clear();
                runStart = static_cast<int>(column) + 1;
                if (code == kHouseCode) {
                    House(static_cast<int>(column), row);
                } else {
                    Piece(static_cast<int>(column), row, code);
                }
            } else {
                // One byte for each cell, "?" included, so the rest of the run keeps its columns.
                run += WindowsByteOf(Cp437Char(code));
            }
        }
        // Writes what follows the last piece, or the whole row when it has none.
        Text(runStart, row, run);
    }

    std::string Content() const {
        // Maps layout units to points: scale 0.1, y mirrored, origin at the top left margin.
        // Layout (0, 0) lands at (36, 756) and (0, 7200) at (36, 36).
        std::string content = "q\n" + Decimal(1.0 / kPdfUnitsPerPoint) + " 0 0 " +
                              Decimal(-1.0 / kPdfUnitsPerPoint) + " " + std::to_string(kPdfMargin) +
                              " " + std::to_string(kPdfPageHeight - kPdfMargin) + " cm\n0 g\n";
        // Text, rectangles and houses are kept apart because a PDF text object may not contain
        // path operators. An empty part is left out, so no painting operator stands without a
        // path.
        if (!text_.empty()) {
            content += "BT\n/F1 " + Decimal(fontSize_) + " Tf\n" + text_ + "ET\n";
        }
        if (!rects_.empty()) {
            content += rects_ + "f\n";
        }
        if (!houses_.empty()) {
            // The width must be set before the path begins, as PDF allows no such setting between
            // building a path and painting it.
            const int width = StrokeMetricsFor({layout_.cellWidth, layout_.cellHeight}).width;
            content += std::to_string(width) + " w 0 J 0 j\n" + houses_ + "S\n";
        }
        return content + "Q\n";
    }

  private:
    PrintLayout layout_;
    double fontSize_;
    double baseline_;
    std::string text_;
    std::string rects_;
    std::string houses_;
};

std::string PageContent(const TextGrid& grid, const PrintLayout& layout, const PrintTitle& title,
                        int page) {
    PageDrawing drawing(layout);
    const PageHeader header = PageHeaderOf(title, page, layout.pages);
    drawing.Text(0, 0, HeaderBytes(header.left));
    drawing.Text(header.rightColumn, 0, HeaderBytes(header.right));
    const RowRange rows = PageRows(layout, page, grid.RowCount());
    // The header takes the top of the page, so the page's first row lands at kPrintHeaderRows
    // whatever its number in the grid. `rows.end` is one past the last row.
    for (int row = rows.first; row < rows.end; ++row) {
        drawing.GridRow(kPrintHeaderRows + row - rows.first, grid.Row(row));
    }
    return drawing.Content();
}

// Objects written one after another, each one's offset kept for the cross-reference table.
class PdfDocument {
  public:
    // The comment line with bytes above 0x7F is the usual PDF sign that the file holds binary
    // data.
    PdfDocument() { bytes_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

    // Numbers start at 1, since object 0 heads the list of free objects. The offset stays 0 until
    // Write, so each reserved number must be written before Finish.
    int Reserve() {
        offsets_.push_back(0);
        return static_cast<int>(offsets_.size());
    }

    void Write(int number, const std::string& body) {
        // Taken before the object is appended, because the cross-reference table must point at its
        // first byte.
        offsets_[static_cast<std::size_t>(number - 1)] = bytes_.size();
        bytes_ += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }

    void WriteStream(int number, const std::string& data) {
        // The length counts the data alone, not the line feed before endstream.
        Write(number,
              "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    }

    std::string Finish(int root, int info) {
        const std::size_t xref = bytes_.size();
        // One more than the objects written, for the free entry 0 that opens the table.
        const std::string count = std::to_string(offsets_.size() + 1);
        bytes_ += "xref\n0 " + count + "\n0000000000 65535 f \n";
        for (const std::size_t offset : offsets_) {
            char entry[24];
            // Readers find an entry by its position, so each must be exactly 20 bytes; the blank
            // before the line feed makes up the count.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            bytes_ += entry;
        }
        bytes_ += "trailer\n<< /Size " + count + " /Root " + Reference(root) + " /Info " +
                  Reference(info) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        // Moves the bytes out, so the document cannot be used after this.
        return std::move(bytes_);
    }

    static std::string Reference(int number) { return std::to_string(number) + " 0 R"; }

  private:
    std::string bytes_;
    std::vector<std::size_t> offsets_;
};

}  // namespace

PrintLayout PdfLayout(int rows) {
    return LayOutPrint(kPrintableWidth, kPrintableHeight,
                       CellAspectOf(kCourierHeight, kCourierAdvance), rows);
}

std::string ReportPdf(std::string_view report, const PrintTitle& title) {
    const TextGrid grid = TextGrid::FromReport(report);
    PrintLayout layout = PdfLayout(grid.RowCount());
    // Must come before the loop, which takes the page count and each page's rows from this layout.
    BreakPages(layout, grid.RowCount(), grid.pageBreaks());
    PdfDocument pdf;
    // The fixed objects get numbers 1 to 4, so the first page is 5 with content 6, the second 7
    // with content 8. Pages can thus name their parent and font before those are written.
    const int catalog = pdf.Reserve();
    const int pages = pdf.Reserve();
    const int font = pdf.Reserve();
    const int info = pdf.Reserve();
    std::string kids;
    for (int page = 0; page < layout.pages; ++page) {
        const int object = pdf.Reserve();
        const int content = pdf.Reserve();
        kids += (page > 0 ? " " : "") + PdfDocument::Reference(object);
        pdf.Write(object, "<< /Type /Page /Parent " + PdfDocument::Reference(pages) +
                              " /MediaBox [0 0 " + std::to_string(kPdfPageWidth) + " " +
                              std::to_string(kPdfPageHeight) + "] /Resources << /Font << /F1 " +
                              PdfDocument::Reference(font) + " >> >> /Contents " +
                              PdfDocument::Reference(content) + " >>");
        pdf.WriteStream(content, PageContent(grid, layout, title, page));
    }
    pdf.Write(catalog, "<< /Type /Catalog /Pages " + PdfDocument::Reference(pages) + " >>");
    // Written after the loop because only then is the list of kids complete: "5 0 R 7 0 R" for two
    // pages.
    pdf.Write(pages, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(layout.pages) +
                         " >>");
    // The encoding must match the bytes WindowsByteOf and HeaderBytes produce. Courier is a
    // standard PDF font, so it needs no widths or font file here.
    pdf.Write(font,
              "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    pdf.Write(info, "<< /Title " + Literal(DocumentTitle(title)) + " /Producer (Stalvo32) >>");
    return pdf.Finish(catalog, info);
}

void WriteReportPdf(const std::string& path, std::string_view report, const PrintTitle& title) {
    // The whole PDF is built before the write starts, so an error while building it leaves `path`
    // untouched.
    WriteFileBeside(path, ReportPdf(report, title));
}

}  // namespace stalvo::viewer
