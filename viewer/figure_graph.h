// The figure graph (F2): the figures of the horse's starts that the block shows, oldest to
// newest, against its figure par, with the date of each start under its point. The model is
// taken from the report run's race table, the numbers the block itself printed; the geometry
// is worked out here, so that each shell's painter only draws lines, points and texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/day_number.h"
#include "data/report_run.h"
#include "viewer/view.h"

namespace stalvo::viewer {

struct GraphStart {
    DayNumber day = 0;
    std::string dateText;       // "09Jun18", as on the race line
    std::optional<int> figure;  // 0 … 60; none when the chart holds no figure for the start
};

struct FigureGraph {
    std::string horseName;           // as on the header line, without trailing blanks
    int par = 0;                     // the figure par of the block's box (the "|" column)
    std::vector<GraphStart> starts;  // oldest first
};

// The graph of the first `shown` races of `table` (slot 0 is the horse), as the block shows them.
FigureGraph FigureGraphOf(const RaceTable& table, std::uint16_t shown);

using PlotPoint = Point;

inline int RightOf(const Rect& r) {
    return r.left + r.width;
}
inline int BottomOf(const Rect& r) {
    return r.top + r.height;
}

// A label: its text and the point its top centre (for texts under a point) or its right end
// (for the values of the axis) stands at.
struct PlotLabel {
    PlotPoint at;
    std::string text;
};

// Everything the painter draws, in pixels of the graph's area.
struct GraphGeometry {
    Rect plot;                                     // inside the axes
    int low = 0;                                   // the figure at the plot's bottom edge
    int high = 60;                                 // the figure at its top edge
    int parY = 0;                                  // the par line, across the plot
    std::vector<std::optional<PlotPoint>> points;  // one per start; none for a gap
    std::vector<std::vector<PlotPoint>> lines;     // the runs of starts with figures, joined
    std::vector<PlotLabel> figures;                // above each point
    std::vector<PlotLabel> dates;                  // under each start, with or without a figure
    std::vector<PlotLabel> ticks;                  // values of the vertical axis, left of it
    std::string title;                             // horse name and par
    PlotPoint titleAt;                             // the title's top left
};

// Lays the graph out in an area of `width` × `height` pixels for text whose characters are
// `charWidth` × `lineHeight` pixels (a fixed-pitch font).
GraphGeometry LayOutGraph(const FigureGraph& graph, int width, int height, int charWidth,
                          int lineHeight);

}  // namespace stalvo::viewer
