// The design tables at other dots per inch, the name box's font rule, and where the legend and
// the graph go beside the main window.
#include "viewer/design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "viewer/name_rules.h"
#include "viewer/text_grid.h"

namespace stalvo::viewer {
namespace {

long long Overlap(const Rect& a, const Rect& b) {
    const int width = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const int height = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? static_cast<long long>(width) * height : 0;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

TEST(DesignTest, At144DpiEveryWindowIsHalfAgainAsLargeAndThePaneCellsWithIt) {
    const MainWindowDesign at96 = MainDesign(96);
    const MainWindowDesign at144 = MainDesign(144);
    EXPECT_EQ(at96.client, (Size{804, 622}));
    EXPECT_EQ(at144.client, (Size{1206, 933}));
    EXPECT_EQ(at144.nameBox, (Rect{0, 5, 819, 64}));  // edges 3 and 46 become 4.5 → 5 and 69
    EXPECT_EQ(at144.caret, (Size{9, 63}));
    EXPECT_EQ(at144.nameFont.height, 48);
    EXPECT_EQ(at144.suggestions.rowHeight, 36);
    EXPECT_EQ(at144.suggestions.rows, at96.suggestions.rows);  // counts do not scale
    // Neighbouring labels stay neighbours: each right edge is scaled, not each width.
    for (std::size_t i = 0; i + 1 < at144.labels.size(); ++i) {
        EXPECT_EQ(at144.labels[i + 1].place.left -
                      (at144.labels[i].place.left + at144.labels[i].place.width),
                  30);
    }
    // The pane's cells (and the box strokes drawn to their edges) grow with it.
    const auto cell = [](const Rect& pane) { return PaneGridIn({pane.width, pane.height}).cell; };
    EXPECT_EQ(cell(at96.pane), (Size{10, 18}));
    EXPECT_EQ(cell(at144.pane), (Size{15, 27}));
    // Nothing is cut: every control stays inside the window's client area.
    for (const int dpi : {96, 120, 144, 192}) {
        const MainWindowDesign d = MainDesign(dpi);
        const Rect client{0, 0, d.client.width,
                          d.client.height + 2};  // the pane's 2-pixel overhang
        EXPECT_TRUE(Inside(d.nameBox, client)) << dpi;
        for (const LabelDesign& label : d.labels) {
            EXPECT_TRUE(Inside(label.place, client)) << dpi << " " << label.id;
        }
        EXPECT_EQ(HorseIndexDesignAt(dpi).lineHeight, HorseIndexDesignAt(dpi).font.height) << dpi;
        EXPECT_GE(HorseIndexDesignAt(dpi).list.height, 15 * HorseIndexDesignAt(dpi).lineHeight)
            << dpi;
    }
    EXPECT_EQ(GraphDesignAt(144).dotRadius, 6);
    EXPECT_EQ(GraphDesignAt(144).parPen, 3);
}

TEST(DesignTest, TheNameBoxFontIsTheLargestAtWhichThirtyCharactersAndTheCaretFit) {
    // Fonts as different systems give them: a fixed-pitch face's width is a share of its height.
    for (const double share : {0.5, 0.55, 0.6, 0.62, 0.7}) {
        const auto measure = [share](int height) {
            return Size{static_cast<int>(std::lround(height * share)),
                        static_cast<int>(std::lround(height * 1.2))};
        };
        for (const int dpi : {96, 144}) {
            const MainWindowDesign design = MainDesign(dpi);
            const int room = design.nameBox.width - 4 * design.nameTextMargin;
            const int chosen = NameFontHeight(design, measure);
            EXPECT_LE(chosen, design.nameFont.height);
            EXPECT_LE(measure(chosen).width * (kNameEditMaxLength + 1), room)
                << share << " " << dpi;
            EXPECT_LE(measure(chosen).height, design.nameBox.height);
            if (chosen < design.nameFont.height) {
                EXPECT_GT(measure(chosen + 1).width * (kNameEditMaxLength + 1), room)
                    << share << " " << dpi;
            }
        }
    }
    // A face too wide at any size still gives a font, the smallest.
    EXPECT_EQ(NameFontHeight(MainDesign(96), [](int) { return Size{100, 10}; }), 6);
}

TEST(DesignTest, TheCellFontIsTheRegularFaceAtTheLargestHeightWhoseCharacterFitsTheCell) {
    // DejaVu Sans Mono as both shells measure it (an advance of 0.602 of the height, lines
    // 1.164 of it): the pane's 10 x 18 cell takes 15 pixels, not the 18 of the cell's height.
    const auto dejaVu = [](int height) {
        return Size{static_cast<int>(std::lround(height * 0.602)),
                    static_cast<int>(std::lround(height * 1.164))};
    };
    struct Case {
        Size cell;
        int height;
    };
    for (const Case& c : {Case{{10, 18}, 15}, Case{{15, 27}, 23}, Case{{8, 30}, 14},
                          Case{{120, 190}, 163}, Case{{3, 4}, 6}}) {
        const FontDesign font = CellFontFor(c.cell, dejaVu);
        EXPECT_EQ(font.height, c.height) << c.cell.width << " x " << c.cell.height;
        EXPECT_EQ(font.face, kCellFont.face);
        EXPECT_FALSE(font.bold);
    }
}

TEST(DesignTest, TheChartAndRecordsFontIsTheLargestAtWhichTheirColumnsFitBesideTheScrollBar) {
    for (const double share : {0.5, 0.55, 0.6, 0.62, 0.7}) {
        const auto measure = [share](int height) {
            return Size{static_cast<int>(std::lround(height * share)),
                        static_cast<int>(std::lround(height * 1.2))};
        };
        for (const int dpi : {96, 144}) {
            for (const LinesWindowDesign& design : {ChartDesignAt(dpi), RecordsDesignAt(dpi)}) {
                const int room = design.client.width - design.scrollBar;
                const int chosen = LinesFontHeight(design, measure);
                EXPECT_LE(chosen, design.font.height);
                EXPECT_LE(measure(chosen).width * design.columns, room) << share << " " << dpi;
                EXPECT_LE(measure(chosen).height, design.rowHeight);
                if (chosen < design.font.height) {
                    EXPECT_GT(measure(chosen + 1).width * design.columns, room)
                        << share << " " << dpi;
                }
                EXPECT_GE(design.client.height, design.rows * design.rowHeight) << dpi;
            }
        }
    }
    // The design's own face (9 pixels across at 15) gets its full size; both windows are as
    // wide, with the same columns, and differ only in their rows.
    const LinesWindowDesign chart = ChartDesignAt(96);
    const LinesWindowDesign records = RecordsDesignAt(96);
    EXPECT_EQ(LinesFontHeight(chart,
                              [](int height) {
                                  return Size{(height * 3 + 2) / 5, 18};
                              }),
              15);
    EXPECT_EQ(chart.columns, records.columns);
    EXPECT_EQ(chart.client.width, records.client.width);
    EXPECT_EQ(chart.client.height - records.client.height,
              (chart.rows - records.rows) * chart.rowHeight);
    EXPECT_EQ(ChartDesignAt(144).client, (Size{1133, 720}));
}

struct PlaceCase {
    const char* what;
    Size wanted;
    Rect main;
    Rect workArea;
    bool mayMoveMain;
};

TEST(DesignTest, LegendAndGraphGoBesideTheMainWindowElseCoverTheLeastAndNeverTheNameBox) {
    const Rect hd{0, 0, 1920, 1040};    // 1920 × 1080 less a task bar
    const Rect small{0, 0, 1024, 728};  // 1024 × 768
    const Rect centred{550, 190, 820, 660};
    const PlaceCase cases[] = {
        {"legend, centred main on a wide screen: the main window steps aside",
         {762, 792},
         centred,
         hd,
         true},
        {"graph, centred main on a wide screen", {720, 420}, centred, hd, true},
        {"graph beside a main window that must stay", {720, 420}, {338, 190, 820, 660}, hd, false},
        {"legend, main at the left edge", {762, 792}, {0, 190, 820, 660}, hd, true},
        {"legend on a small screen", {762, 792}, {102, 34, 820, 660}, small, true},
        {"graph on a small screen", {720, 420}, {102, 34, 820, 660}, small, true},
        {"legend larger than the screen", {3000, 3000}, {102, 34, 820, 660}, small, true},
        {"main window partly off the screen", {720, 420}, {-200, 500, 820, 660}, hd, false},
    };
    for (const PlaceCase& c : cases) {
        // The name box: the top of the client area, under a 30-pixel title bar.
        const Rect nameBox{c.main.left, c.main.top + 30, 546, 46};
        const Placement place = PlaceBeside(c.wanted, c.main, nameBox, c.workArea, c.mayMoveMain);
        const Rect main{place.main.x, place.main.y, c.main.width, c.main.height};
        const Rect movedBox{nameBox.left + place.main.x - c.main.left,
                            nameBox.top + place.main.y - c.main.top, nameBox.width, nameBox.height};
        EXPECT_TRUE(Inside(place.window, c.workArea)) << c.what;
        EXPECT_EQ(Overlap(place.window, movedBox), 0) << c.what;
        EXPECT_GT(place.window.width, 0) << c.what;
        EXPECT_GT(place.window.height, 0) << c.what;
        if (!c.mayMoveMain) {
            EXPECT_EQ(place.main, (Point{c.main.left, c.main.top})) << c.what;
        }
        // Where the screen has room for both side by side, they do not overlap.
        if (c.main.width + std::min(c.wanted.width, c.workArea.width) <= c.workArea.width &&
            (c.mayMoveMain ||
             c.main.left + c.main.width + c.wanted.width <= c.workArea.left + c.workArea.width)) {
            EXPECT_EQ(Overlap(place.window, main), 0) << c.what;
            EXPECT_EQ(place.window.width, c.wanted.width) << c.what;
            EXPECT_TRUE(Inside(main, c.workArea) || !c.mayMoveMain) << c.what;
        }
    }
    // The main window moves the shorter way, and only as far as it must.
    const Placement legend =
        PlaceBeside({762, 792}, {550, 190, 820, 660}, {550, 220, 546, 46}, hd, true);
    EXPECT_EQ(legend.main, (Point{338, 190}));
    EXPECT_EQ(legend.window, (Rect{1158, 190, 762, 792}));
    // A window on the right where there is room; the main window stays.
    const Placement right =
        PlaceBeside({720, 420}, {0, 190, 820, 660}, {0, 220, 546, 46}, hd, true);
    EXPECT_EQ(right.main, (Point{0, 190}));
    EXPECT_EQ(right.window, (Rect{820, 190, 720, 420}));
    EXPECT_TRUE(right.beside);
    // A window that exactly fills the room right of the main window is placed there.
    const Placement filling =
        PlaceBeside({1100, 420}, {0, 190, 820, 660}, {0, 220, 546, 46}, hd, false);
    EXPECT_TRUE(filling.beside);
    EXPECT_EQ(filling.window, (Rect{820, 190, 1100, 420}));
    // One pixel wider, and it is not beside it.
    EXPECT_FALSE(PlaceBeside({1101, 420}, {0, 190, 820, 660}, {0, 220, 546, 46}, hd, false).beside);
}

TEST(DesignTest, HiddenShareCountsTheWindowsInFrontOnceWhereTheyOverlap) {
    const Rect window{100, 100, 200, 100};
    struct Case {
        const char* what;
        std::vector<Rect> above;
        double share;
    };
    const Case cases[] = {
        {"nothing in front", {}, 0},
        {"one elsewhere", {{400, 100, 50, 50}}, 0},
        {"its right half", {{200, 0, 500, 500}}, 0.5},
        {"the same quarter twice", {{100, 100, 100, 50}, {100, 100, 100, 50}}, 0.25},
        {"two quarters that share an eighth", {{100, 100, 100, 50}, {150, 100, 100, 50}}, 0.375},
        {"all of it", {{0, 0, 1000, 1000}}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(HiddenShare(window, c.above), c.share) << c.what;
    }
}

// Each window keeps its title bar and at least half of itself in sight behind those opened
// after it.
void ExpectEachShows(const std::vector<Rect>& opened, int titleBar, const std::string& what) {
    for (std::size_t i = 0; i < opened.size(); ++i) {
        const std::vector<Rect> above(opened.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      opened.end());
        EXPECT_LE(HiddenShare(opened[i], above), 0.5) << what << ", window " << i;
        const Rect bar{opened[i].left, opened[i].top, opened[i].width, titleBar};
        for (const Rect& other : above) {
            EXPECT_EQ(Overlap(bar, other), 0) << what << ", title bar of window " << i;
        }
    }
}

TEST(DesignTest, WithNoRoomBesideTheMainWindowTheToolWindowsCascadeSoThatEachShows) {
    struct Screen {
        const char* what;
        Rect workArea;
        int dpi;
    };
    // 1280 × 1024, and 1920 × 1200 at 144 dpi less a task bar.
    for (const Screen& screen : {Screen{"1280 x 1024", {0, 0, 1280, 1024}, 96},
                                 Screen{"1920 x 1200 at 144 dpi", {0, 0, 1920, 1160}, 144}}) {
        const int dpi = screen.dpi;
        const Size mainSize = Scaled(Size{820, 661}, dpi);
        const Rect main{(screen.workArea.width - mainSize.width) / 2,
                        (screen.workArea.height - mainSize.height) / 2, mainSize.width,
                        mainSize.height};
        const Rect nameBox{main.left + Scaled(8, dpi), main.top + Scaled(34, dpi),
                           MainDesign(dpi).nameBox.width, MainDesign(dpi).nameBox.height};
        const int titleBar = Scaled(kCascadeStep, dpi);
        // The graph, the chart and the records, in the order they are opened.
        std::vector<Rect> opened;
        for (const Size wanted : {Size{736, 459}, Size{771, 519}, Size{771, 439}}) {
            const Size size = Scaled(wanted, dpi);
            EXPECT_FALSE(PlaceBeside(size, main, nameBox, screen.workArea, opened.empty()).beside)
                << screen.what;
            const Rect window = CascadeOver(size, opened, nameBox, screen.workArea, titleBar);
            EXPECT_EQ((Size{window.width, window.height}), size) << screen.what;
            EXPECT_TRUE(Inside(window, screen.workArea)) << screen.what;
            EXPECT_EQ(Overlap(window, nameBox), 0) << screen.what;
            opened.push_back(window);
        }
        ExpectEachShows(opened, titleBar, screen.what);
        // All four, in every order: a window is made shorter where that keeps the others in
        // sight; it keeps its width and at least a quarter of its height.
        const std::vector<Size> sizes{{762, 792}, {736, 459}, {771, 519}, {771, 439}};
        std::vector<std::size_t> order{0, 1, 2, 3};
        do {
            std::string what = std::string(screen.what) + ", opened in the order";
            std::vector<Rect> all;
            for (const std::size_t k : order) {
                what += " " + std::to_string(k);
                const Size size = Scaled(sizes[k], dpi);
                const Rect window = CascadeOver(size, all, nameBox, screen.workArea, titleBar);
                EXPECT_EQ(window.width, size.width) << what;
                EXPECT_GE(window.height, size.height / 4) << what;
                EXPECT_TRUE(Inside(window, screen.workArea)) << what;
                EXPECT_EQ(Overlap(window, nameBox), 0) << what;
                all.push_back(window);
            }
            ExpectEachShows(all, titleBar, what);
        } while (std::next_permutation(order.begin(), order.end()));
        // The legend, taller than the room under the name box, is cut to it.
        const Rect legend =
            CascadeOver(Scaled(Size{762, 792}, dpi), {}, nameBox, screen.workArea, titleBar);
        EXPECT_EQ(legend.top, nameBox.top + nameBox.height) << screen.what;
        EXPECT_EQ(legend.top + legend.height, screen.workArea.height) << screen.what;
    }
    // A screen too small for all of them to show half: still on it, off the name box, and no
    // window's title bar covered where another place leaves it free.
    const Rect small{0, 0, 1024, 768};
    const Rect nameBox{110, 70, 546, 43};
    std::vector<Rect> opened;
    for (const Size wanted : {Size{736, 459}, Size{771, 519}, Size{771, 439}}) {
        const Rect window = CascadeOver(wanted, opened, nameBox, small, kCascadeStep);
        EXPECT_TRUE(Inside(window, small));
        EXPECT_EQ(Overlap(window, nameBox), 0);
        opened.push_back(window);
    }
    EXPECT_EQ(Overlap(opened[1], {opened[0].left, opened[0].top, opened[0].width, kCascadeStep}),
              0);
}

TEST(DesignTest, AWindowOpenedOnAnotherStepsClearOfItsCorner) {
    const Rect hd{0, 0, 1920, 1040};
    const Rect main{0, 190, 820, 660};
    const Rect nameBox{0, 220, 546, 46};
    const Rect right{820, 190, 762, 500};
    const Rect left{1100, 190, 762, 500};  // beside a main window on the right
    struct Case {
        const char* what;
        Rect window;
        std::vector<Rect> others;
        Rect mainWindow;
        Rect expected;
    };
    const Case cases[] = {
        {"nothing else open", right, {}, main, right},
        {"another elsewhere", right, {{0, 0, 300, 100}}, main, right},
        {"on another: a step right and down", right, {right}, main, {850, 220, 762, 500}},
        {"a few pixels off another still steps",
         right,
         {{825, 195, 700, 400}},
         main,
         {850, 220, 762, 500}},
        {"on two in a cascade: two steps",
         right,
         {right, {850, 220, 720, 420}},
         main,
         {880, 250, 762, 500}},
        {"left of the main window: steps left",
         left,
         {left},
         {1862, 190, 58, 660},
         {1070, 220, 762, 500}},
        {"in the work area's corner: stays",
         {1158, 540, 762, 500},
         {{1158, 540, 762, 500}},
         main,
         {1158, 540, 762, 500}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClearOf(c.window, c.others, c.mainWindow, nameBox, hd, kCascadeStep), c.expected)
            << c.what;
    }
    // A step that would cover the name box is not taken.
    const Rect above{0, 0, 700, 200};
    EXPECT_EQ(ClearOf(above, {above}, {600, 190, 820, 660}, {0, 215, 546, 46}, hd, kCascadeStep),
              above);
}

}  // namespace
}  // namespace stalvo::viewer
