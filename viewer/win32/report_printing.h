// The printed report: its rows black on white on as many pages as they need, the 80 columns
// filling the page's width, the box pieces drawn as strokes.
#pragma once

#include <windows.h>

#include <string_view>

#include "viewer/view.h"

namespace stalvo::viewer {

// Prints `report` (code page 437 bytes) on the printer `printer` as document `request.document`.
// Raises IoError when the printer does not take it.
void PrintReportOn(HDC printer, std::string_view report, const PrintRequest& request);

}  // namespace stalvo::viewer
