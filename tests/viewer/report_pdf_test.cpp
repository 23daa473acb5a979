// The report as a PDF file: read back object by object through its cross-reference table, its
// pages counted, their content streams taken apart into the text runs and the rectangles they
// draw, and compared with what the pane shows.
#include "viewer/report_pdf.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "common/io_error.h"
#include "common/layout.h"
#include "tests/report/block_fixture.h"
#include "tests/support/scratch_folder.h"
#include "viewer/box_drawing.h"
#include "viewer/text_grid.h"

namespace stalvo::viewer {
namespace {

struct TextRun {
    double x = 0;
    double y = 0;
    std::string bytes;  // the string's bytes, escapes undone
};

struct PageDrawn {
    std::vector<TextRun> runs;
    std::vector<Rect> rects;
    // Closed lines stroked (m … l … h, then S), each as its points.
    std::vector<std::vector<std::pair<double, double>>> outlines;
    double lineWidth = 0;
    double fontSize = 0;
};

// A PDF as written here, read back: every object found at the offset its table entry gives,
// the page tree walked, every content stream taken apart. A fault is a test failure.
struct ReadPdf {
    std::map<int, std::string> objects;  // number -> what is between "obj" and "endobj"
    std::vector<PageDrawn> pages;
    std::string title;
};

std::string Between(const std::string& text, const std::string& from, const std::string& to,
                    std::size_t start = 0) {
    const std::size_t a = text.find(from, start);
    if (a == std::string::npos) {
        return {};
    }
    const std::size_t b = text.find(to, a + from.size());
    return b == std::string::npos ? std::string()
                                  : text.substr(a + from.size(), b - a - from.size());
}

// The string literal that starts at `text[at]` ('('), escapes undone; `at` moves past it.
std::string ReadLiteral(const std::string& text, std::size_t& at) {
    std::string bytes;
    int depth = 0;
    for (++at; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\\') {
            const char next = text[++at];
            if (next >= '0' && next <= '7') {
                bytes += static_cast<char>(std::stoi(text.substr(at, 3), nullptr, 8));
                at += 2;
            } else {
                bytes += next;
            }
        } else if (c == '(') {
            ++depth;
            bytes += c;
        } else if (c == ')' && depth-- == 0) {
            ++at;
            return bytes;
        } else {
            bytes += c;
        }
    }
    ADD_FAILURE() << "an unended string";
    return bytes;
}

// The operators of a content stream that draw: Tf, Tm + Tj, re; the CTM checked.
PageDrawn ReadContent(const std::string& content) {
    PageDrawn page;
    std::vector<std::string> operands;
    std::size_t at = 0;
    while (at < content.size()) {
        const char c = content[at];
        if (c == ' ' || c == '\n') {
            ++at;
            continue;
        }
        if (c == '(') {
            operands.push_back(ReadLiteral(content, at));
            continue;
        }
        const std::size_t end = content.find_first_of(" \n", at);
        const std::string word = content.substr(at, end - at);
        at = end == std::string::npos ? content.size() : end;
        const bool number = word.find_first_not_of("0123456789.-") == std::string::npos;
        if (number || word[0] == '/') {
            operands.push_back(word);
            continue;
        }
        const auto value = [&](std::size_t i) { return std::stod(operands.at(i)); };
        if (word == "cm") {
            EXPECT_EQ(operands,
                      (std::vector<std::string>{"0.100", "0", "0", "-0.100", "36", "756"}));
        } else if (word == "Tf") {
            page.fontSize = value(1);
        } else if (word == "Tm") {
            page.runs.push_back({value(4), value(5), {}});
        } else if (word == "Tj") {
            if (page.runs.empty()) {
                ADD_FAILURE() << "a string shown before its place was set";
            } else {
                page.runs.back().bytes = operands.at(0);
            }
        } else if (word == "re") {
            page.rects.push_back({static_cast<int>(value(0)), static_cast<int>(value(1)),
                                  static_cast<int>(value(2)), static_cast<int>(value(3))});
        } else if (word == "m") {
            page.outlines.push_back({{value(0), value(1)}});
        } else if (word == "l") {
            if (page.outlines.empty()) {
                ADD_FAILURE() << "a line drawn before its start was set";
            } else {
                page.outlines.back().emplace_back(value(0), value(1));
            }
        } else if (word == "w") {
            page.lineWidth = value(0);
        } else {
            EXPECT_TRUE(word == "q" || word == "Q" || word == "g" || word == "BT" || word == "ET" ||
                        word == "f" || word == "h" || word == "S" || word == "J" || word == "j")
                << "operator " << word;
        }
        operands.clear();
    }
    return page;
}

ReadPdf Read(const std::string& pdf) {
    ReadPdf read;
    EXPECT_EQ(pdf.substr(0, 9), "%PDF-1.4\n");
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    const std::size_t startxref = pdf.rfind("startxref\n");
    const std::size_t xref = std::stoul(pdf.substr(startxref + 10));
    EXPECT_EQ(pdf.compare(xref, 7, "xref\n0 "), 0) << "startxref points at the table";
    const int size = std::stoi(pdf.substr(xref + 7));
    const std::size_t entries = pdf.find('\n', xref + 7) + 1;
    EXPECT_EQ(pdf.substr(entries, 20), "0000000000 65535 f \n");
    for (int number = 1; number < size; ++number) {
        const std::string entry = pdf.substr(entries + 20 * static_cast<std::size_t>(number), 20);
        EXPECT_EQ(entry.substr(10), " 00000 n \n") << number;
        const std::size_t offset = std::stoul(entry.substr(0, 10));
        const std::string head = std::to_string(number) + " 0 obj\n";
        if (pdf.compare(offset, head.size(), head) != 0) {
            ADD_FAILURE() << "object " << number << " is not at " << offset;
            continue;
        }
        const std::size_t body = offset + head.size();
        const std::size_t end = pdf.find("\nendobj\n", body);
        read.objects[number] = pdf.substr(body, end - body);
    }
    const std::string trailer = pdf.substr(pdf.find("trailer\n", xref));
    EXPECT_NE(trailer.find("/Size " + std::to_string(size) + " "), std::string::npos);
    const int root = std::stoi(Between(trailer, "/Root ", " 0 R"));
    const int info = std::stoi(Between(trailer, "/Info ", " 0 R"));
    std::size_t titleAt = read.objects[info].find("/Title (");
    if (titleAt != std::string::npos) {
        titleAt += 7;
        read.title = ReadLiteral(read.objects[info], titleAt);
    }
    EXPECT_NE(read.objects[root].find("/Type /Catalog"), std::string::npos);
    const int pagesNumber = std::stoi(Between(read.objects[root], "/Pages ", " 0 R"));
    const std::string& pages = read.objects[pagesNumber];
    std::istringstream kids(Between(pages, "/Kids [", "]"));
    int kid = 0;
    std::string zero;
    std::string r;
    while (kids >> kid >> zero >> r) {
        const std::string& page = read.objects[kid];
        EXPECT_NE(page.find("/Type /Page "), std::string::npos);
        EXPECT_NE(page.find("/MediaBox [0 0 612 792]"), std::string::npos);
        const int font = std::stoi(Between(page, "/F1 ", " 0 R"));
        EXPECT_NE(read.objects[font].find("/BaseFont /Courier /Encoding /WinAnsiEncoding"),
                  std::string::npos);
        const std::string& stream = read.objects[std::stoi(Between(page, "/Contents ", " 0 R"))];
        const std::size_t length = std::stoul(Between(stream, "/Length ", " "));
        const std::size_t data = stream.find(">>\nstream\n") + 10;
        EXPECT_EQ(stream.substr(data + length), "\nendstream") << "the stream's length";
        read.pages.push_back(ReadContent(stream.substr(data, length)));
    }
    EXPECT_EQ(std::stoi(Between(pages, "/Count ", " ")), static_cast<int>(read.pages.size()));
    return read;
}

std::string Lines(int count, const std::string& prefix) {
    std::string report;
    for (int i = 0; i < count; ++i) {
        report += prefix + std::to_string(i + 1) + "\r\n";
    }
    return report;
}

// Every box piece and block, one after another on a row, with a word around them.
std::string EveryPiece() {
    std::string row = "ab";
    for (int code = 0xB3; code <= 0xDF; ++code) {
        row += static_cast<char>(code);
    }
    return row + "cd\r\n";
}

TEST(ReportPdfTest, PagesHeadersTextAndPiecesWhereThePaneHasThem) {
    const PrintTitle title{"SILVER DAWN", DateToDayNumber({2018, 8, 1}), "C:\\Stalvo\\Data\\"};
    const int perPage = PdfLayout(0).rowsPerPage;
    struct Case {
        const char* what;
        std::string report;
        int pages;
    };
    const Case cases[] = {
        {"an empty report", "", 1},
        {"one page", "LINE ONE\r\n\r\n  LINE THREE\r\n", 1},
        {"a page exactly full", Lines(perPage, "row "), 1},
        {"several pages", Lines(2 * perPage + 1, "row "), 3},
        {"every box piece", EveryPiece(), 1},
        {"the sample block", stalvo::testing::SampleRunnerBytes(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextGrid grid = TextGrid::FromReport(c.report);
        const PrintLayout layout = PdfLayout(grid.RowCount());
        const ReadPdf pdf = Read(ReportPdf(c.report, title));
        ASSERT_EQ(static_cast<int>(pdf.pages.size()), c.pages);
        EXPECT_EQ(pdf.title, "SILVER DAWN");
        // 80 columns fill the printable width (in tenths of a point) to within a column.
        const int printable = (kPdfPageWidth - 2 * kPdfMargin) * kPdfUnitsPerPoint;
        EXPECT_LE(layout.cellWidth * kPrintColumns, printable);
        EXPECT_GT((layout.cellWidth + 1) * kPrintColumns, printable);
        for (int p = 0; p < c.pages; ++p) {
            const PageDrawn& page = pdf.pages[static_cast<std::size_t>(p)];
            // Every Courier glyph is 0.6 of the font size wide: one a column.
            EXPECT_NEAR(page.fontSize * 0.6, layout.cellWidth, 0.01);
            // What the page should draw: its header, then its rows of the grid.
            std::map<std::pair<int, int>, std::string> expectedRuns;  // (row, column) -> bytes
            std::vector<Rect> expectedRects;
            const std::string right =
                "page " + std::to_string(p + 1) + " of " + std::to_string(c.pages);
            expectedRuns[{0, 0}] = "SILVER DAWN   Wed 01-Aug-2018   C:\\Stalvo\\Data\\";
            expectedRuns[{0, kPrintColumns - static_cast<int>(right.size())}] = right;
            const RowRange rows = PageRows(layout, p, grid.RowCount());
            for (int row = rows.first; row < rows.end; ++row) {
                const int pageRow = kPrintHeaderRows + row - rows.first;
                const std::string_view codes = grid.Row(row);
                int start = 0;
                for (int column = 0; column <= static_cast<int>(codes.size()); ++column) {
                    const auto code = column < static_cast<int>(codes.size())
                                          ? static_cast<std::uint8_t>(codes[column])
                                          : std::uint8_t{0};
                    if (column == static_cast<int>(codes.size()) || IsDrawnPiece(code)) {
                        const std::string run(codes.substr(start, column - start));
                        if (run.find_first_not_of(' ') != std::string::npos) {
                            expectedRuns[{pageRow, start}] = run;
                        }
                        start = column + 1;
                    }
                    if (column < static_cast<int>(codes.size()) && IsDrawnPiece(code)) {
                        for (Rect r : DrawnRects(code, {layout.cellWidth, layout.cellHeight})) {
                            r.left += column * layout.cellWidth;
                            r.top += pageRow * layout.cellHeight;
                            expectedRects.push_back(r);
                        }
                    }
                }
            }
            std::map<std::pair<int, int>, std::string> runs;
            for (const TextRun& run : page.runs) {
                const int column = static_cast<int>(run.x) / layout.cellWidth;
                const int row = static_cast<int>(run.y) / layout.cellHeight;
                EXPECT_EQ(run.x, column * layout.cellWidth) << run.bytes;
                // the baseline within the cell, below its middle
                EXPECT_GT(run.y - row * layout.cellHeight, layout.cellHeight / 2.0) << run.bytes;
                runs[{row, column}] = run.bytes;
            }
            EXPECT_EQ(runs, expectedRuns) << "page " << p + 1;
            EXPECT_EQ(page.rects, expectedRects) << "page " << p + 1;
        }
    }
}

// The union of `rects` covers the band of `y` from `left` to `right` with no gap.
bool CoversRow(const std::vector<Rect>& rects, int y, int left, int right) {
    for (int x = left; x < right; ++x) {
        const bool covered = std::any_of(rects.begin(), rects.end(), [&](const Rect& r) {
            return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
        });
        if (!covered) {
            return false;
        }
    }
    return true;
}

// A box's lines run on from cell to cell, single and double, across and down.
TEST(ReportPdfTest, BoxLinesJoinFromCellToCell) {
    // ╔═╤╗ / ║ │║ / ╚═╧╝ and ┌──┐ under it
    const std::string report =
        "\xC9\xCD\xD1\xBB\r\n\xBA \xB3\xBA\r\n\xC8\xCD\xCF\xBC\r\n\xDA\xC4\xC4\xBF\r\n";
    const PrintLayout layout = PdfLayout(4);
    const ReadPdf pdf = Read(ReportPdf(report, {}));
    ASSERT_EQ(pdf.pages.size(), 1u);
    const std::vector<Rect>& rects = pdf.pages[0].rects;
    const int w = layout.cellWidth;
    const int h = layout.cellHeight;
    const int top = kPrintHeaderRows * h;
    const StrokeMetrics m = StrokeMetricsFor({w, h});
    // The top's two strokes from the first column's middle to the last's.
    for (const int offset : {-m.doubleOffset, m.doubleOffset}) {
        EXPECT_TRUE(CoversRow(rects, top + h / 2 + offset, w / 2 + offset, 3 * w + w / 2 - offset))
            << offset;
    }
    // The single line of the last row, and down the middle column from the top to the bottom
    // line (rows 0 to 2), read across.
    EXPECT_TRUE(CoversRow(rects, top + 3 * h + h / 2, w / 2, 3 * w + w / 2));
    std::vector<Rect> turned;
    for (const Rect& r : rects) {
        turned.push_back({r.top, r.left, r.height, r.width});
    }
    EXPECT_TRUE(CoversRow(turned, 2 * w + w / 2, top + h / 2 + m.doubleOffset,
                          top + 2 * h + h / 2 - m.doubleOffset));
    EXPECT_TRUE(pdf.pages[0].runs.size() == 2u) << "the header only";
}

TEST(ReportPdfTest, CharactersInTheFontsEncodingAndTheHeaderCutAtASeparator) {
    // É ü ½ ß µ and ( ) \ as they are; the house sign drawn in its cell; a shade and a Greek
    // letter Courier has not as "?"; a name of the Windows character set as it is.
    const std::string report = "\x90\x81\xAB\xE1\xE6 (a) \\ \x7F\xB1\xE0\r\n";
    const std::string folder = "C:\\" + std::string(120, 'x') + "\\END\\";
    const ReadPdf pdf = Read(ReportPdf(report, {"C\xC9LINE", 0, folder}));
    ASSERT_EQ(pdf.pages.size(), 1u);
    const std::string left = pdf.pages[0].runs[0].bytes;
    const std::string right = pdf.pages[0].runs[1].bytes;
    EXPECT_EQ(right, "page 1 of 1");
    EXPECT_LE(left.size(), static_cast<std::size_t>(kPrintColumns) - right.size() - 2);
    // The 120-letter name gives way whole: no name is cut in its middle.
    EXPECT_EQ(left, "C\xC9LINE   C:\\...\\END\\");
    ASSERT_EQ(pdf.pages[0].runs.size(), 4u);
    EXPECT_EQ(pdf.pages[0].runs[2].bytes, "\xC9\xFC\xBD\xDF\xB5 (a) \\ ");
    EXPECT_EQ(pdf.pages[0].runs[3].bytes, "??");
    // The house: five corners inside column 12 of the first row of text.
    ASSERT_EQ(pdf.pages[0].outlines.size(), 1u);
    const auto& house = pdf.pages[0].outlines[0];
    EXPECT_EQ(house.size(), 5u);
    const PrintLayout layout = PdfLayout(1);
    for (const auto& [x, y] : house) {
        EXPECT_GT(x, 12.0 * layout.cellWidth);
        EXPECT_LT(x, 13.0 * layout.cellWidth);
        EXPECT_GT(y, 1.0 * kPrintHeaderRows * layout.cellHeight);
        EXPECT_LT(y, (kPrintHeaderRows + 1.0) * layout.cellHeight);
    }
    EXPECT_GE(pdf.pages[0].lineWidth, 1.0);
    EXPECT_EQ(pdf.title, "C\xC9LINE");
    EXPECT_EQ(Read(ReportPdf("", {})).title, "Stalvo report");
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PDF is written whole or not at all: the file beside it goes on every failure, and a failed
// write leaves a file that was there as it was.
TEST(WriteReportPdfTest, WholeOrNotAtAllErrorsForThePathChosen) {
    test::ScratchFolder dir;
    const std::string report = stalvo::testing::SampleRunnerBytes();
    const std::string path = dir / "SILVER DAWN.pdf";
    { std::ofstream(path) << "an older file"; }
    WriteReportPdf(path, report, {"SILVER DAWN", 0, ""});
    EXPECT_EQ(FileBytes(path), ReportPdf(report, {"SILVER DAWN", 0, ""}));

    struct Case {
        const char* what;
        std::string path;
        int code;
    };
    const std::string folder = dir.Sub("a folder");
    const Case cases[] = {
        {"a folder that is not there", dir / "no" + std::string(1, kPathSeparator) + "x.pdf",
         io_code::kInvalidFilename},
        {"a folder in the file's place", folder.substr(0, folder.size() - 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            WriteReportPdf(c.path, report, {});
            ADD_FAILURE() << "no error";
        } catch (const IoError& error) {
            EXPECT_EQ(error.path(), c.path);
            if (c.code != 0) {
                EXPECT_EQ(error.code(), c.code);
            }
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.folder())) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"SILVER DAWN.pdf", "a folder"}));
}

#ifndef _WIN32
// A disk that fills part-way through the PDF (the file-size limit of this process, SIGXFSZ
// ignored, as a full disk fails a write): the error names the chosen path and the system's
// words, the file there is the old one, and no part file is left beside it.
TEST(WriteReportPdfTest, AWriteThatFailsPartWayLeavesNoPartFile) {
    test::ScratchFolder dir;
    const std::string report = stalvo::testing::SampleRunnerBytes();
    const std::string path = dir / "SILVER DAWN.pdf";
    { std::ofstream(path) << "an older file"; }
    ASSERT_GT(ReportPdf(report, {"SILVER DAWN", 0, ""}).size(), 3000u);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::optional<IoError> failed;
    try {
        WriteReportPdf(path, report, {"SILVER DAWN", 0, ""});
    } catch (const IoError& error) {
        failed = error;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(failed.has_value()) << "the write went through";
    EXPECT_EQ(failed->path(), path);
    EXPECT_EQ(failed->note(), "file too large");
    EXPECT_EQ(FileBytes(path), "an older file");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.folder())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, (std::vector<std::string>{"SILVER DAWN.pdf"}));
}
#endif

#ifndef _WIN32
// A reader of its own finds nothing to mend in a PDF of several pages and every piece.
TEST(WriteReportPdfTest, QpdfFindsNoFault) {
    if (std::system("qpdf --version > /dev/null 2>&1") != 0) {
        FAIL() << "qpdf is missing (scripts/install-deps.sh installs it)";
    }
    test::ScratchFolder dir;
    const std::string path = dir / "check.pdf";
    WriteReportPdf(path, Lines(150, EveryPiece() + "(row) \\"), {"SILVER DAWN", 1, "/data/"});
    const std::string command = "qpdf --check '" + path + "' > '" + path + ".txt' 2>&1";
    const int status = std::system(command.c_str());
    const std::string said = FileBytes(path + ".txt");
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find("No syntax or stream encoding errors found"), std::string::npos) << said;
}
#endif

}  // namespace
}  // namespace stalvo::viewer
