// The report as a PDF file of its own, for a shell whose print dialog writes none: the printed
// pages of print_layout.h on US Letter paper, each cell drawn as the pane draws it. Text is in
// Courier, one of the fonts every PDF reader has, with the Windows character set, so nothing is
// embedded; the box pieces and blocks are the filled rectangles of box_drawing.h, so that the
// box lines join as on the screen. A character Courier lacks there prints as "?".
#pragma once

#include <string>
#include <string_view>

#include "viewer/print_layout.h"

namespace stalvo::viewer {

// The page in points (US Letter, 8.5 × 11 inches) and its margin on every side (half an inch).
inline constexpr int kPdfPageWidth = 612;
inline constexpr int kPdfPageHeight = 792;
inline constexpr int kPdfMargin = 36;
// The pages are laid out in tenths of a point, so that the 80 columns fill the printable width
// to within a tenth of a point.
inline constexpr int kPdfUnitsPerPoint = 10;

// How `rows` rows of text go onto the PDF's pages, in its units.
PrintLayout PdfLayout(int rows);

// The PDF 1.4 document of `report` (code page 437 bytes): every page headed by `title`
// (PageHeaderOf), then its rows.
std::string ReportPdf(std::string_view report, const PrintTitle& title);

// Writes ReportPdf to `path`: to a file beside it first, renamed over `path` once complete, so
// that a failure leaves no part of a PDF (and a file that was at `path` as it was). Raises
// IoError for `path` with the runtime's message.
void WriteReportPdf(const std::string& path, std::string_view report, const PrintTitle& title);

}  // namespace stalvo::viewer
