/*
 * Draws a report's character grid on a printer, page by page. The printable area, the shape of the
 * font's cell and the number of rows give a layout, which the report's own page breaks then
 * adjust. Each page gets its header and then its range of rows, both in the same cell size so that
 * their columns line up.
 */
#include "viewer/qt/report_printing.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cerrno>

#include "common/io_error.h"
#include "viewer/print_layout.h"
#include "viewer/qt/grid_painter.h"
#include "viewer/qt/style.h"
#include "viewer/text_grid.h"

namespace stalvo::viewer {
namespace {

// How many times as tall as wide the fixed-pitch font's cell is.
double CellAspect() {
    // Only the ratio matters, so one probe height will do: a cell 20 high and 10 wide gives 2.
    const Size probe = MeasureOf(kCellFont)(kPrintProbeHeight);
    return CellAspectOf(probe.height, probe.width);
}

// QPainter gives no reason for a failed start, so one is derived from the output path: a missing
// folder is reported as ENOENT, anything else as EACCES. A bare file name has "." as its folder
// and so gives EACCES.
[[noreturn]] void OutputFailed(const QPrinter& printer) {
    const std::string path = printer.outputFileName().toStdString();
    const bool folderThere = QFileInfo(QFileInfo(printer.outputFileName()).path()).isDir();
    throw IoError::FromErrno(folderThere ? EACCES : ENOENT, path, IoOperation::kCreate,
                             folderThere);
}

}  // namespace

void PrintReportOn(QPrinter& printer, std::string_view report, const PrintTitle& title) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        OutputFailed(printer);
    }
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const TextGrid grid = TextGrid::FromReport(report);
    PrintLayout layout = LayOutPrint(area.width(), area.height(), CellAspect(), grid.RowCount());
    // This has to come before the loop, which takes its page count from the adjusted layout.
    BreakPages(layout, grid.RowCount(), grid.pageBreaks());
    const QSize cell(layout.cellWidth, layout.cellHeight);
    const GridStyle style{CellFont(cell), cell, Qt::black, Qt::white};
    const QFont headerFont = style.font;
    for (int page = 0; page < layout.pages; ++page) {
        // The painter's start already opened the first page; a newPage() there would put out a
        // blank sheet.
        if (page > 0) {
            printer.newPage();
        }
        // The header's texts in the cells print_layout puts them in.
        const PageHeader header = PageHeaderOf(title, page, layout.pages);
        painter.setFont(headerFont);
        painter.setPen(Qt::black);
        const auto drawAt = [&](int column, const std::string& text) {
            // The box runs from the text's column to the right edge: in an area 4000 wide with
            // cells of 50, column 60 starts at 3000 and has 1000 left.
            painter.drawText(QRect(column * layout.cellWidth, 0,
                                   area.width() - column * layout.cellWidth, layout.cellHeight),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::fromLocal8Bit(text.c_str()));
        };
        drawAt(0, header.left);
        drawAt(header.rightColumn, header.right);
        const RowRange rows = PageRows(layout, page, grid.RowCount());
        // The grid starts below the header rows. `end` is exclusive, so rows 60 to 120 make 60
        // rows.
        PaintGrid(painter, grid, style, QPoint(0, kPrintHeaderRows * layout.cellHeight),
                  rows.end - rows.first, rows.first);
    }
    painter.end();
}

}  // namespace stalvo::viewer
