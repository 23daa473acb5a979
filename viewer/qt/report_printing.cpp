#include "viewer/qt/report_printing.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include <cerrno>

#include "common/io_error.h"
#include "viewer/print_layout.h"
#include "viewer/qt/grid_painter.h"
#include "viewer/qt/viewer_style.h"
#include "viewer/text_grid.h"

namespace stalvo::viewer {
namespace {

// How many times as tall as wide the fixed-pitch font's cell is.
double CellAspect() {
    const QFontMetrics metrics(FixedFont(100));
    return static_cast<double>(metrics.height()) / metrics.horizontalAdvance(QLatin1Char('M'));
}

[[noreturn]] void OutputFailed(const QPrinter& printer) {
    const std::string path = printer.outputFileName().toStdString();
    const bool folderThere = QFileInfo(QFileInfo(printer.outputFileName()).path()).isDir();
    throw IoError::FromErrno(folderThere ? EACCES : ENOENT, path, IoOperation::kCreate,
                             folderThere);
}

}  // namespace

void PrintReportOn(QPrinter& printer, std::string_view report) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        OutputFailed(printer);
    }
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const TextGrid grid = TextGrid::FromReport(report);
    const PrintLayout layout =
        LayOutPrint(area.width(), area.height(), CellAspect(), grid.RowCount());
    const QSize cell(layout.cellWidth, layout.cellHeight);
    const GridStyle style{PrintCellFont(cell), cell, Qt::black, Qt::white};
    for (int page = 0; page < layout.pages; ++page) {
        if (page > 0) {
            printer.newPage();
        }
        const RowRange rows = PageRows(layout, page, grid.RowCount());
        PaintGrid(painter, grid, style, QPoint(0, 0), rows.end - rows.first, rows.first);
    }
    painter.end();
}

}  // namespace stalvo::viewer
