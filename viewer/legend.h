// The legend (F1): what every column and mark of the past-performance block means, in the
// viewer's own words, and the keys of the viewer at its end.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace stalvo::viewer {

struct KeyUse {
    std::string key;
    std::string use;
};

// The viewer's keys and clicks, in the order the legend and README list them.
std::span<const KeyUse> ViewerKeys();

// The legend as UTF-8 text, lines ended by line feeds, at most 80 columns, for a fixed-pitch
// font. Examples of the block are drawn with the same box characters the pane shows.
std::string LegendText();

}  // namespace stalvo::viewer
