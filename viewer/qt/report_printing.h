// The report on paper or in a PDF file: the pane's character grid, its 80 columns across the
// printable width (viewer/print_layout.h), black on white, box pieces drawn as strokes so that
// the box's lines join as on the screen.
#pragma once

#include <QPrinter>
#include <string_view>

#include "viewer/print_layout.h"

namespace stalvo::viewer {

// Prints `report` (code page 437 bytes) on `printer`, each page headed by `title` and its page
// number. Throws IoError when the printer's output (a PDF file that cannot be written) cannot
// be opened.
void PrintReportOn(QPrinter& printer, std::string_view report, const PrintTitle& title = {});

}  // namespace stalvo::viewer
