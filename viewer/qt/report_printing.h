// The report on paper: the pane's character grid, its 80 columns across the printable width,
// black on white, box pieces drawn as strokes so that the box's lines join as on the screen, each
// page's header where viewer/print_layout.h puts it. A PDF file is the viewer's own
// (viewer/report_pdf.h), not the toolkit's.
#pragma once

#include <QPrinter>
#include <string_view>

#include "viewer/print_layout.h"

namespace stalvo::viewer {

// Prints `report` (code page 437 bytes) on `printer`, each page headed by `title` and its page
// number. Throws IoError when the printer cannot be opened.
void PrintReportOn(QPrinter& printer, std::string_view report, const PrintTitle& title = {});

}  // namespace stalvo::viewer
