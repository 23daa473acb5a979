/*
 * Stateless string helpers: one pads a column, the other joins lines.
 */
#include "viewer/lines/lines_text.h"

#include <algorithm>

namespace stalvo::viewer {

std::string PaddedText(std::string text, std::size_t width) {
    // The max keeps resize from cutting a longer text.
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

std::string LinesText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace stalvo::viewer
