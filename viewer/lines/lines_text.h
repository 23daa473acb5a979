// What the chart and records texts share: their columns filled with blanks, and their lines
// made into the one text that the windows copy, save and print.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace stalvo::viewer {

// `text` filled with blanks to `width` columns (never cut).
std::string PaddedText(std::string text, std::size_t width);

// The lines as one text, each ended by CR LF (code page 437, as the report file).
std::string LinesText(const std::vector<std::string>& lines);

}  // namespace stalvo::viewer
