/*
 * Takes a graph model out of the race table and turns that model into pixel positions.
 * FigureGraphOf reads the horse and its par, then collects the starts from the highest slot down,
 * so that they stand from left to right in time. LayOutGraph fixes the value range first, because
 * the par line, the ticks and the points are all scaled by it.
 */
#include "viewer/figure_graph.h"

#include <algorithm>

#include "data/chart_record.h"
#include "report/block.h"
#include "report/date_text.h"
#include "report/figures.h"

namespace stalvo::viewer {

namespace {

constexpr int kLowestFigure = 0;
constexpr int kHighestFigure = 60;
// Room kept above and below the figures, so that no point sits on the plot's edge.
constexpr int kHeadroom = 5;
constexpr int kTickStep = 10;
constexpr std::size_t kNameLength = 20;

std::string HorseNameOf(const RaceTable& table) {
    const RaceEntry& horse = table.Slot(0);
    std::string name(horse.begin(), horse.begin() + kNameLength);
    // For an all-blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

int RoundDown(int value, int step) {
    // Plain division rounds towards zero, so negative values are rounded on their magnitude: -3
    // with step 10 gives -(12 / 10 * 10) = -10.
    return value >= 0 ? value / step * step : -((-value + step - 1) / step * step);
}

int RoundUp(int value, int step) {
    return -RoundDown(-value, step);
}

std::string TitleOf(const FigureGraph& graph) {
    if (graph.starts.empty()) {
        return graph.horseName.empty() ? "No horse looked up yet: no figures to draw."
                                       : graph.horseName + ": no starts to draw.";
    }
    return graph.horseName + "   figure par " + std::to_string(graph.par);
}

}  // namespace

FigureGraph FigureGraphOf(const RaceTable& table, std::uint16_t shown) {
    FigureGraph graph;
    graph.horseName = HorseNameOf(table);
    graph.par = ComputeFigurePar(table).par;
    const std::size_t last = std::min<std::size_t>(shown, kRaceTableSlots - 1);
    // Slot 0 is the horse itself, so the walk stops at 1; with `shown` 0 it never starts.
    for (std::size_t k = last; k >= 1; --k) {
        if (table.SlotEnds(k)) {
            // The walk comes from the far end, so end slots are met before the filled ones and
            // must be skipped, not stopped at.
            continue;
        }
        const RaceEntry& entry = table.Slot(k);
        GraphStart start;
        start.day = KeyDay(entry, kEntryHalf);
        start.dateText = ShortDateText(start.day);
        if (RaceHasFigure(entry)) {
            start.figure = RaceFigure(entry);
        }
        graph.starts.push_back(std::move(start));
    }
    return graph;
}

GraphGeometry LayOutGraph(const FigureGraph& graph, int width, int height, int charWidth,
                          int lineHeight) {
    GraphGeometry g;
    g.title = TitleOf(graph);
    const int left = charWidth * 4;
    const int top = lineHeight * 3;
    const int bottom = lineHeight * 2;
    g.plot = {left, top, std::max(1, width - left - charWidth * 3),
              std::max(1, height - top - bottom)};
    g.titleAt = {left, lineHeight / 2};

    int lowest = graph.par;
    int highest = graph.par;
    for (const GraphStart& start : graph.starts) {
        if (start.figure) {
            lowest = std::min(lowest, *start.figure);
            highest = std::max(highest, *start.figure);
        }
    }
    // With par and figures between 38 and 47 the axis runs from 30 (33 rounded down) to 60 (52
    // rounded up). Values within 0 to 60 always leave high above low, which yOf needs for its
    // division.
    g.low = std::max(kLowestFigure, RoundDown(lowest - kHeadroom, kTickStep));
    g.high = std::min(kHighestFigure, RoundUp(highest + kHeadroom, kTickStep));
    const auto yOf = [&](int figure) {
        // Pixel y grows downwards. With bottom 300, height 240 and an axis of 30 to 60, figure 40
        // lands at 300 - 10 * 240 / 30 = 220.
        return BottomOf(g.plot) - (figure - g.low) * g.plot.height / (g.high - g.low);
    };
    g.parY = yOf(graph.par);
    for (int value = g.low; value <= g.high; value += kTickStep) {
        g.ticks.push_back(
            {{g.plot.left - charWidth / 2, yOf(value) - lineHeight / 2}, std::to_string(value)});
    }

    const int n = static_cast<int>(graph.starts.size());
    std::vector<PlotPoint> run;
    for (int i = 0; i < n; ++i) {
        const GraphStart& start = graph.starts[static_cast<std::size_t>(i)];
        // Each start stands in the middle of its share of the width: four starts on 400 pixels sit
        // at 50, 150, 250 and 350.
        const int x = g.plot.left + (2 * i + 1) * g.plot.width / (2 * n);
        g.dates.push_back({{x, BottomOf(g.plot) + lineHeight / 2}, start.dateText});
        if (!start.figure) {
            // The empty entry keeps `points` in step with `starts`, and the gap ends the joined
            // line.
            g.points.emplace_back();
            if (!run.empty()) {
                g.lines.push_back(std::move(run));
                run.clear();
            }
            continue;
        }
        const PlotPoint point{x, yOf(*start.figure)};
        g.points.emplace_back(point);
        run.push_back(point);
        g.figures.push_back(
            {{x, point.y - lineHeight - lineHeight / 4}, std::to_string(*start.figure)});
    }
    if (!run.empty()) {
        g.lines.push_back(std::move(run));
    }
    return g;
}

}  // namespace stalvo::viewer
