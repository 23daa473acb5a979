// The figure graph: the block's own figures and par, oldest first, gaps for starts without a
// figure, and the geometry the painters draw.
#include "viewer/figure_graph.h"

#include <gtest/gtest.h>

#include "tests/report/block_fixture.h"
#include "tests/run/run_fixture.h"

namespace stalvo::viewer {
namespace {

using stalvo::testing::HorseSpec;
using stalvo::testing::MakeTable;
using stalvo::testing::RaceSpec;

std::vector<std::optional<int>> Figures(const FigureGraph& graph) {
    std::vector<std::optional<int>> figures;
    for (const GraphStart& start : graph.starts) {
        figures.push_back(start.figure);
    }
    return figures;
}

// The sample runner's block prints 43, 38 and 35 (newest first) against a par of 40.
TEST(FigureGraphTest, TheFiguresAndParOfTheBlockOfARealRunOldestFirst) {
    stalvo::testing::OpenDataSet set("sample_runner.json");
    stalvo::testing::ScriptedPicker picker;
    NeighbourData neighbours;
    ShownRaces shown;
    RunReport(set.data, "SAMPLE RUNNER", {2018, 6, 30}, set.reportPath(), picker, neighbours,
              &shown);
    const FigureGraph graph = FigureGraphOf(shown.table, shown.count);
    EXPECT_EQ(graph.horseName, "SAMPLE RUNNER");
    EXPECT_EQ(graph.par, 40);
    EXPECT_EQ(Figures(graph), (std::vector<std::optional<int>>{35, 38, 43}));
    ASSERT_EQ(graph.starts.size(), 3u);
    EXPECT_EQ(graph.starts[0].dateText, "01Mar18");
    EXPECT_EQ(graph.starts[2].dateText, "09Jun18");
}

TEST(FigureGraphTest, OnlyTheRacesTheBlockShowsAndGapsWhereAValueIsMissing) {
    HorseSpec horse;
    std::vector<RaceSpec> races(5);
    for (std::size_t k = 0; k < races.size(); ++k) {
        races[k].day = static_cast<DayNumber>(10000 - 30 * k);
        races[k].runnerValue4 = static_cast<std::uint8_t>(120 + 4 * k);  // figures 40, 41, …
    }
    races[1].runnerValue4 = 241;  // no runner value: the block prints 60, the graph a gap
    races[3].raceValue1 = 255;    // no race value
    const RaceTable table = MakeTable(horse, races);
    EXPECT_EQ(Figures(FigureGraphOf(table, 5)),
              (std::vector<std::optional<int>>{44, std::nullopt, 42, std::nullopt, 40}));
    EXPECT_EQ(Figures(FigureGraphOf(table, 2)),
              (std::vector<std::optional<int>>{std::nullopt, 40}));
    EXPECT_TRUE(FigureGraphOf(table, 0).starts.empty());
}

TEST(LayOutGraphTest, PointsLinesGapsAndLabelsInTheArea) {
    FigureGraph graph;
    graph.horseName = "SAMPLE RUNNER";
    graph.par = 40;
    for (std::optional<int> figure : {std::optional<int>(35), std::optional<int>(),
                                      std::optional<int>(43), std::optional<int>(52)}) {
        graph.starts.push_back({0, "01Jan18", figure});
    }
    const GraphGeometry g = LayOutGraph(graph, 640, 400, 8, 16);
    // 35 … 52 with room: 30 to 60, ticks every 10.
    EXPECT_EQ(g.low, 30);
    EXPECT_EQ(g.high, 60);
    ASSERT_EQ(g.ticks.size(), 4u);
    EXPECT_EQ(g.ticks.front().text, "30");
    EXPECT_EQ(g.parY, BottomOf(g.plot) - g.plot.height / 3);
    ASSERT_EQ(g.points.size(), 4u);
    EXPECT_FALSE(g.points[1].has_value());
    // The gap splits the line: the first start alone, then the last two joined.
    ASSERT_EQ(g.lines.size(), 2u);
    EXPECT_EQ(g.lines[0].size(), 1u);
    EXPECT_EQ(g.lines[1], (std::vector<PlotPoint>{*g.points[2], *g.points[3]}));
    // Oldest at the left, evenly spaced; higher figures higher up; every date shown.
    EXPECT_LT(g.points[0]->x, g.points[2]->x);
    EXPECT_EQ(g.points[3]->x - g.points[2]->x, (g.points[2]->x - g.points[0]->x) / 2);
    EXPECT_GT(g.points[0]->y, g.parY);
    EXPECT_LT(g.points[3]->y, g.points[2]->y);
    EXPECT_EQ(g.dates.size(), 4u);
    EXPECT_EQ(g.figures.size(), 3u);
    for (const auto& point : g.points) {
        if (point) {
            EXPECT_GE(point->y, g.plot.top);
            EXPECT_LE(point->y, BottomOf(g.plot));
        }
    }
    EXPECT_EQ(g.title, "SAMPLE RUNNER   figure par 40");
}

TEST(LayOutGraphTest, TheEndsOfTheScaleAndNothingToDraw) {
    FigureGraph high;
    high.par = 60;
    high.starts.push_back({0, "01Jan18", 0});
    const GraphGeometry g = LayOutGraph(high, 300, 200, 8, 16);
    EXPECT_EQ(g.low, 0);
    EXPECT_EQ(g.high, 60);
    EXPECT_EQ(g.parY, g.plot.top);
    EXPECT_EQ(g.points[0]->y, BottomOf(g.plot));

    EXPECT_EQ(LayOutGraph(FigureGraph{}, 300, 200, 8, 16).title,
              "No horse looked up yet: no figures to draw.");
    FigureGraph none;
    none.horseName = "NEVER STARTED";
    const GraphGeometry empty = LayOutGraph(none, 300, 200, 8, 16);
    EXPECT_EQ(empty.title, "NEVER STARTED: no starts to draw.");
    EXPECT_TRUE(empty.points.empty());
}

// The scale keeps 5 figures of room below the lowest figure or par and above the highest, then
// goes out to the next ten.
TEST(LayOutGraphTest, TheScaleKeepsItsHeadroomBelowAndAbove) {
    const struct {
        int par;
        std::vector<int> figures;
        int low, high;
    } cases[] = {
        {30, {21, 39}, 10, 50},  // 21 - 5 = 16: down to 10, not to 20
        {30, {25, 35}, 20, 40},  // exactly 5 of room: 20 and 40
        {20, {35}, 10, 40},      // the par is the lowest
        {40, {26}, 20, 50},      // the par is the highest
        {35, {46, 44}, 30, 60},  // 46 + 5 = 51: up to 60
        {3, {1}, 0, 10},         // never below 0
        {58, {57}, 50, 60},      // never above 60
    };
    for (const auto& c : cases) {
        FigureGraph graph;
        graph.par = c.par;
        for (const int figure : c.figures) {
            graph.starts.push_back({0, "01Jan18", figure});
        }
        const GraphGeometry g = LayOutGraph(graph, 300, 200, 8, 16);
        EXPECT_EQ(g.low, c.low) << "par " << c.par << ", first figure " << c.figures[0];
        EXPECT_EQ(g.high, c.high) << "par " << c.par << ", first figure " << c.figures[0];
    }
}

}  // namespace
}  // namespace stalvo::viewer
