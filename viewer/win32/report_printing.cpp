/*
 * Turns the report text into a grid of character cells, fits that grid to the printer's page and
 * draws it page by page as one print job. Measuring comes first, because the cell size and the
 * page count both follow from the printer's resolution and its own font. A job that cannot be
 * started or ended raises IoError with the system's error code.
 */
#include "viewer/win32/report_printing.h"

#include "common/io_error.h"
#include "viewer/print_layout.h"
#include "viewer/text_grid.h"
#include "viewer/win32/display_text.h"
#include "viewer/win32/grid_painter.h"

namespace stalvo::viewer {

void PrintReportOn(HDC printer, std::string_view report, const PrintRequest& request) {
    const PrintTitle& title = request.title;
    const TextGrid grid = TextGrid::FromReport(report);
    const int width = ::GetDeviceCaps(printer, HORZRES);
    const int height = ::GetDeviceCaps(printer, VERTRES);
    FontDesign probeFont = kCellFont;
    probeFont.height = kPrintProbeHeight;
    // Measured on the printer's context, not the screen's. Only the proportion of this probe is
    // used; the cell size itself comes out of LayOutPrint.
    const Size probe = MeasureOf(probeFont, printer)(kPrintProbeHeight);
    const double aspect = CellAspectOf(probe.height, probe.width);
    PrintLayout layout = LayOutPrint(width, height, aspect, grid.RowCount());
    // Works on the layout just made, so it must run before layout.pages is read by the loop and
    // the page headers.
    BreakPages(layout, grid.RowCount(), grid.pageBreaks());
    const Size cell{layout.cellWidth, layout.cellHeight};
    const Font font(CellFont(printer, cell));
    const Brush black(::CreateSolidBrush(RGB(0, 0, 0)));
    // Kept in a local because the document record holds only a pointer to these characters.
    const std::wstring name = WideText(request.document, false);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = name.c_str();
    if (::StartDocW(printer, &document) <= 0) {
        throw IoError(static_cast<int>(::GetLastError()));
    }
    for (int page = 0; page < layout.pages; ++page) {
        ::StartPage(printer);
        const PageHeader header = PageHeaderOf(title, page, layout.pages);
        const HGDIOBJ old = ::SelectObject(printer, font.get());
        ::SetTextColor(printer, RGB(0, 0, 0));
        ::SetBkMode(printer, TRANSPARENT);
        // The header's texts in the cells print_layout puts them in.
        const auto drawAt = [&](int column, const std::string& text) {
            // The system's 8-bit text, each byte the character of its value.
            std::wstring wide;
            for (const char c : text) {
                // Through unsigned char first: byte 0xE9 becomes U+00E9, where a signed char would
                // widen to 0xFFE9.
                wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
            }
            RECT line{column * layout.cellWidth, 0, width, layout.cellHeight};
            ::DrawTextW(printer, wide.c_str(), static_cast<int>(wide.size()), &line,
                        DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        };
        drawAt(0, header.left);
        drawAt(header.rightColumn, header.right);
        ::SelectObject(printer, old);
        const RowRange rows = PageRows(layout, page, grid.RowCount());
        // The rows start kPrintHeaderRows cells down, which keeps the top of the page for the
        // header.
        PaintGridRows(printer, grid, rows.first, rows.end,
                      {font.get(),
                       RGB(0, 0, 0),
                       black.get(),
                       cell,
                       {0, kPrintHeaderRows * layout.cellHeight}});
        ::EndPage(printer);
    }
    if (::EndDoc(printer) <= 0) {
        throw IoError(static_cast<int>(::GetLastError()));
    }
}

}  // namespace stalvo::viewer
