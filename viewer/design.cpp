/*
 * Turns layouts drawn in pixels at kDesignDpi into sizes for the dpi in use, fits fonts into them
 * and works out where further windows go on the screen. The design functions pass pixel measures
 * through Scaled() and leave counts of rows and columns as they are. Where a fitting function goes
 * with a design, the design's font height is an upper limit, lowered until characters measured by
 * the caller's MeasureFont fit. The placing functions are arithmetic on rectangles, built on
 * Inside() and Overlap(); they keep no state, so the caller passes in the current places of its
 * windows each time.
 */
#include "viewer/design.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "common/program_texts.h"
#include "viewer/name_rules.h"
#include "viewer/text_grid.h"

namespace stalvo::viewer {

// Rounds to the nearest pixel, halves away from zero. Integer division cuts towards zero, so a
// negative value is turned positive, rounded and turned back: at one and a half times kDesignDpi,
// 1 becomes 2 and -1 becomes -2. The product is taken in long long so that it cannot overflow an
// int.
int Scaled(int value, int dpi) {
    const long long scaled = static_cast<long long>(value) * dpi;
    const long long half = kDesignDpi / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kDesignDpi
                                        : -((-scaled + half) / kDesignDpi));
}

Size Scaled(Size size, int dpi) {
    return {Scaled(size.width, dpi), Scaled(size.height, dpi)};
}

Rect Scaled(Rect rect, int dpi) {
    // The edges are scaled, so that neighbouring controls stay neighbours.
    const int left = Scaled(rect.left, dpi);
    // At one and a half times the design's dpi, a control at 1 with width 1 runs from 2 to 3 and
    // its neighbour at 2 starts at 3. Scaling the width by itself would give 2 and make them
    // overlap.
    const int top = Scaled(rect.top, dpi);
    return {left, top, Scaled(rect.left + rect.width, dpi) - left,
            Scaled(rect.top + rect.height, dpi) - top};
}

namespace {

FontDesign ScaledFont(FontDesign font, int dpi) {
    font.height = Scaled(font.height, dpi);
    return font;
}

template <std::size_t N>
std::array<LabelDesign, N> ScaledLabels(std::array<LabelDesign, N> labels, int dpi) {
    for (LabelDesign& label : labels) {
        label.place = Scaled(label.place, dpi);
    }
    return labels;
}

}  // namespace

// The literals are pixels at the design's dpi. The suggestions' 10 rows are a count and stay
// unscaled; their rowHeight carries the scale.
MainWindowDesign MainDesign(int dpi) {
    return {
        .client = Scaled(Size{804, 622}, dpi),
        .background = kButtonFace,
        .nameBox = Scaled(Rect{0, 3, 546, 43}, dpi),
        .nameFont = ScaledFont(FontDesign{Face::kConsolas, 32, false}, dpi),
        .nameTextMargin = Scaled(4, dpi),
        .caret = Scaled(Size{6, 42}, dpi),
        .caretTop = 0,
        .nameText = kAqua,
        .nameIdle = kDesktopColour,
        .nameRunning = kBlack,
        .pane = Scaled(Rect{0, 51, 806, 456}, dpi),
        .paneColours = {kDesktopColour, kAqua},
        .labels = ScaledLabels(std::array<LabelDesign, 3>{{
                                   {"ChartLabel", "CHART", {20, 525, 240, 80}},
                                   {"TrainerLabel", "TRAINER", {280, 525, 240, 80}},
                                   {"JockeyLabel", "JOCKEY", {540, 525, 240, 80}},
                               }},
                               dpi),
        .labelFont = ScaledFont(FontDesign{Face::kLucidaConsole, 32, true}, dpi),
        .labelColours = {kMoneyGreen, kBlack},
        .suggestions = {.rows = 10,
                        .rowHeight = Scaled(24, dpi),
                        .font = ScaledFont(FontDesign{Face::kConsolas, 20, false}, dpi),
                        .colours = {kBlack, kAqua}},
    };
}

// The arrays are static because the span returned only points at them. Each list starts with the
// face itself and goes on to substitutes. Face::kDialog has no list here and gives an empty span,
// which the caller has to handle.
std::span<const std::string_view> FamiliesOf(Face face) {
    static constexpr std::string_view kConsolas[] = {"Consolas", "DejaVu Sans Mono",
                                                     "Liberation Mono", "Courier New"};
    static constexpr std::string_view kLucidaConsole[] = {"Lucida Console", "DejaVu Sans Mono",
                                                          "Liberation Mono", "Courier New"};
    switch (face) {
        case Face::kConsolas:
            return kConsolas;
        case Face::kLucidaConsole:
            return kLucidaConsole;
        case Face::kDialog:
            break;
    }
    return {};
}

// Cells are whole pixels, so a pane seldom divides evenly; the remainder is split to centre the
// grid. A pane 6 pixels wider than its columns gets an offset of 3. In a pane with less than one
// pixel a cell, the cell stays at 1 and the offset turns negative.
PaneGrid PaneGridIn(Size pane) {
    const Size cell{std::max(1, pane.width / kGridColumns), std::max(1, pane.height / kGridLines)};
    return {cell,
            {(pane.width - kGridColumns * cell.width) / 2,
             (pane.height - kGridLines * cell.height) / 2}};
}

// Goes down one pixel at a time, so the first height that fits is the largest one not above
// `largest`. When none fits, or `largest` is 6 or less, the answer is 6 without a measurement, so
// the result at that floor may still be too big for the room.
int FittingFontHeight(int largest, int columns, Size room, const MeasureFont& measure) {
    constexpr int kSmallest = 6;
    for (int height = largest; height > kSmallest; --height) {
        const Size character = measure(height);
        if (character.width * columns <= room.width && character.height <= room.height) {
            return height;
        }
    }
    return kSmallest;
}

FontDesign CellFontFor(Size cell, const MeasureFont& measure) {
    // A font's line is never shorter than its pixel height: no larger one fits the cell.
    FontDesign font = kCellFont;
    // One column makes the whole cell the room for a single character. The lower limit of 6
    // matches the floor of FittingFontHeight().
    font.height = FittingFontHeight(std::max(cell.height, 6), 1, cell, measure);
    return font;
}

// At the design's dpi the text has 546 - 4 * 4 = 530 pixels across and 43 down, and the search
// starts at height 32.
int NameFontHeight(const MainWindowDesign& design, const MeasureFont& measure) {
    // The caret takes one character's room at the end; the box's own margins and as much again
    // for the control's inner ones.
    return FittingFontHeight(
        design.nameFont.height, kNameEditMaxLength + 1,
        {design.nameBox.width - 4 * design.nameTextMargin, design.nameBox.height}, measure);
}

HorseIndexDesign HorseIndexDesignAt(int dpi) {
    // 15 whole lines and the 4 pixels under them, at any scale: the lines are scaled, not the
    // list's height, so that rounding never cuts the last line.
    constexpr int kLines = 15;
    // At one and a half times the design's dpi a line is 56 pixels, and the list 15 * 56 + 6 =
    // 846. Scaling the 559 directly would give 839, one less than the 840 that the lines need.
    const int line = Scaled(37, dpi);
    const Size list{Scaled(576, dpi), kLines * line + Scaled(559 - kLines * 37, dpi)};
    return {.title = "NoSuchHORSE",
            .client = list,
            .list = list,
            .lineHeight = line,
            .font = ScaledFont(FontDesign{Face::kLucidaConsole, 37, true}, dpi),
            .colours = {kHorseIndexGrey, kYellow},
            .background = kButtonFace};
}

// The two lists share the edge at 400 and together fill the client. Because ScaledLabels() scales
// edges, they still meet without a gap at other scales.
IndexWindowDesign TrainerDesign(int dpi) {
    return {.id = "NoSuchTRAINER",
            .title = "NoSuchTRAINER",
            .client = Scaled(Size{800, 600}, dpi),
            .lists = ScaledLabels(std::array<LabelDesign, 2>{{
                                      {"TrainerList", "", {0, 0, 400, 600}},
                                      {"HorseList", "", {400, 0, 400, 600}},
                                  }},
                                  dpi),
            .itemHeight = Scaled(13, dpi),
            .font = ScaledFont(FontDesign{Face::kDialog, 11, false}, dpi),
            .background = kButtonFace};
}

// The frame is taken off before scaling, since both the outer size and kDesignFrame are measures
// at the design's dpi.
IndexWindowDesign JockeyDesign(int dpi) {
    // Drawn by its outer size, 1088 x 563, on a system of frames of kDesignFrame: the client is
    // what that frame leaves, whatever frame the window gets.
    return {.id = "NoSuchJOCKEY",
            .title = "NoSuchJOCKEY",
            .client = Scaled(Size{1088 - kDesignFrame.width, 563 - kDesignFrame.height}, dpi),
            .lists = ScaledLabels(std::array<LabelDesign, 2>{{
                                      {"JockeyList", "", {248, 224, 121, 97}},
                                      {"HorseList", "", {672, 248, 121, 97}},
                                  }},
                                  dpi),
            .itemHeight = Scaled(13, dpi),
            .font = ScaledFont(FontDesign{Face::kDialog, 11, false}, dpi),
            .background = kButtonFace};
}

PixelsDesign PixelsDesignAt(int dpi) {
    return {.title = "pixels / dpi",
            .client = Scaled(Size{600, 200}, dpi),
            .labels = ScaledLabels(std::array<LabelDesign, 2>{{
                                       {"XYpixels", "0000 x 0000 pixels", {0, 0, 600, 100}},
                                       {"Zdpi", "000 dpi", {0, 100, 600, 100}},
                                   }},
                                   dpi),
            .font = ScaledFont(FontDesign{Face::kLucidaConsole, 48, false}, dpi),
            .colours = {kGreyText, kYellow},
            .background = kButtonFace};
}

SplashDesign SplashDesignAt(int dpi) {
    return {
        .title = kSplashCaption, .client = Scaled(Size{384, 262}, dpi), .background = kButtonFace};
}

// Has no client size of its own: the columns and lines are counts, and LegendClient() turns them
// into pixels once the font's cell has been measured.
LegendDesign LegendDesignAt(int dpi) {
    return {.title = "Stalvo32: what the block shows",
            .columns = 82,
            .lines = 44,
            .margin = Scaled(10, dpi),
            .scrollBar = Scaled(17, dpi),
            .font = ScaledFont(FontDesign{Face::kConsolas, 15, false}, dpi),
            .colours = {kDesktopColour, kAqua}};
}

// With a cell of 8 x 16, a margin of 10 and a scroll bar of 17, the client is 82 * 8 + 20 + 17 =
// 693 wide and 44 * 16 + 20 = 724 high.
Size LegendClient(const LegendDesign& design, Size cell) {
    return {design.columns * cell.width + 2 * design.margin + design.scrollBar,
            design.lines * cell.height + 2 * design.margin};
}

namespace {

// A list of `rows` lines of the chart's width: `columns` characters of the design's fixed-pitch
// face at 15 pixels (9 pixels each) and the scroll bar beside them.
LinesWindowDesign LinesDesign(std::string_view id, std::string_view title, int rows, int dpi) {
    constexpr int kColumns = 82;
    constexpr int kCharacterWidth = 9;
    constexpr int kRowHeight = 20;
    constexpr int kScrollBar = 17;
    return {.id = id,
            .title = title,
            .client = Scaled(Size{kColumns * kCharacterWidth + kScrollBar, rows * kRowHeight}, dpi),
            .columns = kColumns,
            .rows = rows,
            .rowHeight = Scaled(kRowHeight, dpi),
            .scrollBar = Scaled(kScrollBar, dpi),
            .font = ScaledFont(FontDesign{Face::kConsolas, 15, false}, dpi),
            .colours = {kDesktopColour, kAqua}};
}

}  // namespace

// Before scaling, the client is 82 * 9 + 17 = 755 wide and 24 * 20 = 480 high; the records window
// differs in its 20 rows, 400 high.
LinesWindowDesign ChartDesignAt(int dpi) {
    return LinesDesign("Chart", "Stalvo32: race chart", 24, dpi);
}

LinesWindowDesign RecordsDesignAt(int dpi) {
    return LinesDesign("Records", "Stalvo32: trainer and jockey records", 20, dpi);
}

// The scroll bar's width is left out of the room, so a full line stays clear of it. At the
// design's dpi that leaves 738 pixels for 82 characters: a face wider than 9 pixels a character is
// made smaller than 15.
int LinesFontHeight(const LinesWindowDesign& design, const MeasureFont& measure) {
    return FittingFontHeight(design.font.height, design.columns,
                             {design.client.width - design.scrollBar, design.rowHeight}, measure);
}

// The hint stands alone, outside any label array, so its place is scaled here directly. Before
// scaling, the name box ends at 348, the hint runs from 360 to 1172, and the table takes the rest
// of the 600 from 46 down.
FieldWindowDesign FieldDesignAt(int dpi) {
    return {.id = "Field",
            .title = "Stalvo32: field",
            .client = Scaled(Size{1180, 600}, dpi),
            .nameBox = Scaled(Rect{8, 8, 340, 30}, dpi),
            .boxFont = ScaledFont(FontDesign{Face::kConsolas, 18, false}, dpi),
            .boxMargin = Scaled(4, dpi),
            .boxColours = {kDesktopColour, kAqua},
            .hint = {"FieldHint",
                     "Type a name and press Enter to add it; Ctrl+V pastes names, Ctrl+O reads "
                     "them from a file; Tab goes to the table",
                     Scaled(Rect{360, 8, 812, 30}, dpi)},
            .hintFont = ScaledFont(FontDesign{Face::kDialog, 12, false}, dpi),
            .hintColours = {kButtonFace, kBlack},
            .table = Scaled(Rect{0, 46, 1180, 554}, dpi),
            .rowHeight = Scaled(18, dpi),
            .tableFont = ScaledFont(FontDesign{Face::kConsolas, 14, false}, dpi),
            .tableColours = {kDesktopColour, kAqua},
            .background = kButtonFace,
            .suggestions = {.rows = 10,
                            .rowHeight = Scaled(22, dpi),
                            .font = ScaledFont(FontDesign{Face::kConsolas, 16, false}, dpi),
                            .colours = {kBlack, kAqua}}};
}

// Counts one character more than the longest name, as NameFontHeight() does, but takes off just
// the two margins: 340 - 2 * 4 = 332 pixels at the design's dpi.
int FieldBoxFontHeight(const FieldWindowDesign& design, const MeasureFont& measure) {
    return FittingFontHeight(design.boxFont.height, kNameEditMaxLength + 1,
                             {design.nameBox.width - 2 * design.boxMargin, design.nameBox.height},
                             measure);
}

// Pens, dash and dots scale along with the client, so that the drawing keeps its proportions: at
// twice the design's dpi the par line is 4 thick with dashes of 12.
GraphDesign GraphDesignAt(int dpi) {
    return {.title = "Stalvo32: figure graph",
            .client = Scaled(Size{720, 420}, dpi),
            .font = ScaledFont(FontDesign{Face::kConsolas, 14, false}, dpi),
            .background = kDesktopColour,
            .text = kAqua,
            .axis = kLightGrey,
            .axisPen = Scaled(1, dpi),
            .par = kYellow,
            .parPen = Scaled(2, dpi),
            .parDash = Scaled(6, dpi),
            .line = kAqua,
            .linePen = Scaled(2, dpi),
            .dotRadius = Scaled(4, dpi)};
}

namespace {

// Right() and Bottom() give the first pixel past the rectangle, so two that merely touch have
// equal edges and an overlap of 0.
int Right(const Rect& r) {
    return r.left + r.width;
}
int Bottom(const Rect& r) {
    return r.top + r.height;
}

long long Overlap(const Rect& a, const Rect& b) {
    const int width = std::min(Right(a), Right(b)) - std::max(a.left, b.left);
    const int height = std::min(Bottom(a), Bottom(b)) - std::max(a.top, b.top);
    // Both sides are tested before multiplying: for rectangles apart in both directions, two
    // negative lengths would give a positive area.
    return width > 0 && height > 0 ? static_cast<long long>(width) * height : 0;
}

// When low is above high, low wins, a case std::clamp leaves undefined. Inside() thus keeps a
// window larger than its area at the area's left or top edge.
int Clamp(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

// A window of `size` at `x`, `y`, moved into `area` (which it fits).
Rect Inside(int x, int y, Size size, const Rect& area) {
    return {Clamp(x, area.left, Right(area) - size.width),
            Clamp(y, area.top, Bottom(area) - size.height), size.width, size.height};
}

}  // namespace

// Tries places in order of preference and returns the first that works: right of the main window,
// left of it, beside it after moving it, over it clear of the name box, and last under the name
// box with less height. The size is first limited to the work area, which the sums below and
// Inside() rely on. The Placement also carries the main window's position, changed only by the
// moving step.
Placement PlaceBeside(Size wanted, Rect main, Rect nameBox, Rect workArea, bool mayMoveMain) {
    const Size size{std::max(1, std::min(wanted.width, workArea.width)),
                    std::max(1, std::min(wanted.height, workArea.height))};
    const Point mainAt{main.left, main.top};
    // Beside it, on the right first.
    if (Right(main) + size.width <= Right(workArea)) {
        return {Inside(Right(main), main.top, size, workArea), mainAt, true};
    }
    if (main.left - size.width >= workArea.left) {
        return {Inside(main.left - size.width, main.top, size, workArea), mainAt, true};
    }
    // Beside it once it steps aside, by the shorter way.
    if (mayMoveMain && main.width + size.width <= workArea.width) {
        const int toLeft = Right(workArea) - size.width - main.width;  // the window goes right
        const int toRight = workArea.left + size.width;                // the window goes left
        // The two checks above have failed, so main.left lies between toLeft and toRight and both
        // differences are positive. With a work area from 0 to 1920, the main window 804 wide at
        // 600 and a new one 755 wide, toLeft is 361 and toRight 755: 155 to the right is shorter
        // than 239 to the left, and the new window goes to 0.
        const Point moved = main.left - toLeft <= toRight - main.left ? Point{toLeft, main.top}
                                                                      : Point{toRight, main.top};
        const Rect window = moved.x == toLeft
                                ? Inside(toLeft + main.width, main.top, size, workArea)
                                : Inside(toRight - size.width, main.top, size, workArea);
        return {window, moved, true};
    }
    // Over it where it covers the least, never over the name box.
    const int xs[] = {Right(main), main.left - size.width, workArea.left,
                      Right(workArea) - size.width};
    // The order matters for ties: a later place has to cover strictly less to win, so the main
    // window's own top, and its right side, are preferred.
    const int ys[] = {main.top,
                      Bottom(nameBox),
                      workArea.top,
                      Bottom(workArea) - size.height,
                      Bottom(main) - size.height,
                      Bottom(main)};
    Rect best;
    long long least = std::numeric_limits<long long>::max();
    for (const int y : ys) {
        for (const int x : xs) {
            const Rect window = Inside(x, y, size, workArea);
            const long long covered = Overlap(window, main);
            if (Overlap(window, nameBox) == 0 && covered < least) {
                best = window;
                least = covered;
            }
        }
    }
    // `least` still at its start value means that each candidate touched the name box.
    if (least != std::numeric_limits<long long>::max()) {
        return {best, mainAt};
    }
    // Too tall to pass the name box: under it, cut to what is left of the work area.
    const int top = std::max(workArea.top, Bottom(nameBox));
    const Size cut{size.width, std::max(1, Bottom(workArea) - top)};
    return {Inside(Right(main), top, cut, workArea), mainAt};
}

// Shifts the window diagonally by `step` until its corner is near none of the others; its size
// stays the same. With a step of 30, a window to the right of the main window's middle at 900,
// 100, on top of another there, goes to 930, 130.
Rect ClearOf(Rect window, const std::vector<Rect>& others, Rect main, Rect nameBox, Rect workArea,
             int step) {
    // Near means less than a step apart in both directions, so a single shift of a full step is
    // enough to get clear of a given corner.
    const auto near = [step](const Rect& a, const Rect& b) {
        return std::abs(a.left - b.left) < step && std::abs(a.top - b.top) < step;
    };
    // Away from the main window: to the right of its middle, further right.
    const int across = 2 * window.left + window.width >= 2 * main.left + main.width ? step : -step;
    // Each step clears at most one corner, so as many steps as there are others.
    for (std::size_t tries = 0; tries < others.size(); ++tries) {
        if (std::none_of(others.begin(), others.end(),
                         [&](const Rect& other) { return near(other, window); })) {
            break;
        }
        const Rect next = Inside(window.left + across, window.top + step,
                                 {window.width, window.height}, workArea);
        // Stops when the work area's edges hold the window in both directions, or when the next
        // shift would touch the name box. The last good place is kept then, even if it is still
        // near another window.
        if ((next.left == window.left && next.top == window.top) || Overlap(next, nameBox) != 0) {
            break;
        }
        window = next;
    }
    return window;
}

// Gives a share from 0 to 1, counting overlapping covers once. If one window covers the left half
// of a 100 x 100 window and another the top half, the grid has three covered cells of 2500, so the
// result is 0.75, not 1.
double HiddenShare(Rect window, const std::vector<Rect>& above) {
    // The parts of `window` covered, and their union's area over the grid of their edges.
    std::vector<Rect> parts;
    for (const Rect& other : above) {
        const int left = std::max(window.left, other.left);
        const int top = std::max(window.top, other.top);
        const int right = std::min(Right(window), Right(other));
        const int bottom = std::min(Bottom(window), Bottom(other));
        if (right > left && bottom > top) {
            parts.push_back({left, top, right - left, bottom - top});
        }
    }
    const long long area = static_cast<long long>(window.width) * window.height;
    // Also keeps a window without area from being divided by zero below.
    if (parts.empty() || area <= 0) {
        return 0;
    }
    std::vector<int> xs;
    std::vector<int> ys;
    for (const Rect& part : parts) {
        xs.insert(xs.end(), {part.left, Right(part)});
        ys.insert(ys.end(), {part.top, Bottom(part)});
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    long long hidden = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // Edges that coincide give cells of no width or height, which are skipped. The grid
            // lines include the edges of all the parts, so a part covers a cell wholly or not at
            // all, and any overlap counts the full cell.
            if (cell.width > 0 && cell.height > 0 &&
                std::any_of(parts.begin(), parts.end(),
                            [&](const Rect& part) { return Overlap(cell, part) != 0; })) {
                hidden += static_cast<long long>(cell.width) * cell.height;
            }
        }
    }
    return static_cast<double>(hidden) / static_cast<double>(area);
}

// Finds a place over the windows already open that leaves their title bars and at least half of
// each in view, and never covers the name box. `open` must run from the lowest window to the
// topmost. The full size is tried first, then the height that fits under the name box, then
// shorter ones; failing all that, the place that does the least harm is taken.
Rect CascadeOver(Size wanted, const std::vector<Rect>& open, Rect nameBox, Rect workArea,
                 int titleBar) {
    const int underNameBox = Bottom(workArea) - std::max(workArea.top, Bottom(nameBox));
    const Size whole{std::max(1, std::min(wanted.width, workArea.width)),
                     std::max(1, std::min(wanted.height, workArea.height))};
    const Size cut{whole.width, std::max(1, std::min(whole.height, underNameBox))};
    // The better of two places: fewer title bars covered, then less of the worst open window
    // hidden beyond its half, then higher, then further left.
    struct Score {
        int titleBars = 0;
        double shortfall = 0;
        int top = 0;
        int left = 0;
        bool operator<(const Score& other) const {
            if (titleBars != other.titleBars) {
                return titleBars < other.titleBars;
            }
            if (shortfall != other.shortfall) {
                return shortfall < other.shortfall;
            }
            return top != other.top ? top < other.top : left < other.left;
        }
    };
    // The best place for a window of `size`; none where every place covers the name box.
    const auto bestAt = [&](Size size) -> std::optional<std::pair<Score, Rect>> {
        // Where its edges meet the work area's, the name box's and the open windows' edges and
        // title bars.
        std::vector<int> xs{workArea.left, Right(workArea) - size.width, nameBox.left,
                            Right(nameBox), nameBox.left - size.width};
        // The best place has some edge touching another edge, so trying these lines replaces a
        // search over every pixel.
        std::vector<int> ys{workArea.top, Bottom(workArea) - size.height, Bottom(nameBox)};
        for (const Rect& other : open) {
            xs.insert(xs.end(), {other.left, Right(other), other.left - size.width,
                                 Right(other) - size.width});
            ys.insert(ys.end(), {other.top + titleBar, Bottom(other), other.top - size.height,
                                 Bottom(other) - size.height});
        }
        std::optional<std::pair<Score, Rect>> best;
        for (const int y : ys) {
            for (const int x : xs) {
                const Rect window = Inside(x, y, size, workArea);
                if (Overlap(window, nameBox) != 0) {
                    continue;
                }
                Score score{0, 0, window.top, window.left};
                for (std::size_t i = 0; i < open.size(); ++i) {
                    const Rect& other = open[i];
                    // Only the strip of titleBar height at the window's top is tested; covering
                    // the rest of it counts in the shortfall.
                    if (Overlap(window, {other.left, other.top, other.width, titleBar}) != 0) {
                        ++score.titleBars;
                    }
                    // Windows later in `open` lie above this one, and the new window above them
                    // all, so what is hidden already counts too.
                    std::vector<Rect> above(open.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                            open.end());
                    above.push_back(window);
                    // The worst window decides: one hidden to 0.7 gives 0.2, while one hidden to
                    // 0.4 gives -0.1 and leaves the 0 as it is.
                    score.shortfall = std::max(score.shortfall, HiddenShare(other, above) - 0.5);
                }
                // The score includes top and left, so two different places never tie and the order
                // of the candidates has no effect.
                if (!best || score < best->first) {
                    best = std::make_pair(score, window);
                }
            }
        }
        return best;
    };
    const auto keepsAll = [](const std::optional<std::pair<Score, Rect>>& place) {
        return place && place->first.titleBars == 0 && place->first.shortfall <= 0;
    };
    std::optional<std::pair<Score, Rect>> best = bestAt(whole);
    if (!best) {
        best = bestAt(cut);
    }
    if (best && !keepsAll(best)) {
        // Shorter (its lines scroll, the graph draws to its height), a title bar at a time, down
        // to a quarter of its height, until the others keep their title bars and halves; else
        // the height at which it does the least harm.
        const int shortest = std::max(wanted.height / 4, 4 * titleBar);
        // Leaves out top and left, so a shorter window has to do less harm to win, not just stand
        // higher; at equal harm the taller one stays.
        const auto harm = [](const Score& score) {
            return std::make_pair(score.titleBars, score.shortfall);
        };
        // The step is at least 1 because a title bar of 0 would keep the loop from ending.
        for (int height = cut.height - std::max(titleBar, 1); height >= shortest;
             height -= std::max(titleBar, 1)) {
            const std::optional<std::pair<Score, Rect>> shorter = bestAt({cut.width, height});
            if (keepsAll(shorter)) {
                return shorter->second;
            }
            if (shorter && harm(shorter->first) < harm(best->first)) {
                best = shorter;
            }
        }
    }
    if (best) {
        return best->second;
    }
    // Nowhere off the name box: under it, as PlaceBeside puts such a window.
    const int top = std::max(workArea.top, Bottom(nameBox));
    return Inside(workArea.left, top, {cut.width, std::max(1, Bottom(workArea) - top)}, workArea);
}

}  // namespace stalvo::viewer
