// The box pieces as strokes: each arm reaches its edge of the cell at the centre line, so that
// pieces side by side and one above another join; double arms are two strokes with a gap.
#include "viewer/box_drawing.h"

#include <gtest/gtest.h>

#include <vector>

namespace stalvo::viewer {
namespace {

// The rectangles of one cell as a bitmap.
struct Cell {
    Cell(std::uint8_t code, Size size) : size(size), on(size.width * size.height, false) {
        for (const Rect& r : DrawnRects(code, size)) {
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.left + r.width, size.width);
            EXPECT_LE(r.top + r.height, size.height);
            for (int y = r.top; y < r.top + r.height; ++y) {
                for (int x = r.left; x < r.left + r.width; ++x) {
                    on[static_cast<std::size_t>(y * size.width + x)] = true;
                }
            }
        }
    }
    bool At(int x, int y) const { return on[static_cast<std::size_t>(y * size.width + x)]; }
    // How many separate runs of set pixels a row or a column holds.
    int RunsInRow(int y) const {
        int runs = 0;
        for (int x = 0; x < size.width; ++x) {
            runs += At(x, y) && (x == 0 || !At(x - 1, y));
        }
        return runs;
    }
    int RunsInColumn(int x) const {
        int runs = 0;
        for (int y = 0; y < size.height; ++y) {
            runs += At(x, y) && (y == 0 || !At(x, y - 1));
        }
        return runs;
    }
    Size size;
    std::vector<bool> on;
};

int Strokes(Weight w) {
    return w == Weight::kDouble ? 2 : w == Weight::kSingle ? 1 : 0;
}

TEST(BoxDrawing, EveryArmReachesItsEdgeWithOneOrTwoStrokes) {
    const Size sizes[] = {{8, 16}, {10, 18}, {12, 24}, {20, 40}, {7, 13}};
    for (const Size size : sizes) {
        for (int code = 0xB3; code <= 0xDA; ++code) {
            const auto arms = BoxArmsOf(static_cast<std::uint8_t>(code));
            ASSERT_TRUE(arms.has_value()) << code;
            const Cell cell(static_cast<std::uint8_t>(code), size);
            const std::string what = std::to_string(code) + " at " + std::to_string(size.width) +
                                     "x" + std::to_string(size.height);
            EXPECT_EQ(cell.RunsInRow(0), Strokes(arms->up)) << what;
            EXPECT_EQ(cell.RunsInRow(size.height - 1), Strokes(arms->down)) << what;
            EXPECT_EQ(cell.RunsInColumn(0), Strokes(arms->left)) << what;
            EXPECT_EQ(cell.RunsInColumn(size.width - 1), Strokes(arms->right)) << what;
        }
    }
}

// In a cell four pixels wide or less a double line's two strokes still keep a pixel between
// them. (There the right stroke of a double vertical line is the cell's last column, so the
// right edge is not looked at.)
TEST(BoxDrawing, ADoubleLineInANarrowCellIsStillTwoStrokes) {
    for (const Size size : {Size{4, 8}, Size{4, 16}, Size{3, 6}}) {
        for (int code = 0xB3; code <= 0xDA; ++code) {
            const auto arms = BoxArmsOf(static_cast<std::uint8_t>(code));
            const Cell cell(static_cast<std::uint8_t>(code), size);
            const std::string what = std::to_string(code) + " at " + std::to_string(size.width) +
                                     "x" + std::to_string(size.height);
            EXPECT_EQ(cell.RunsInRow(0), Strokes(arms->up)) << what;
            EXPECT_EQ(cell.RunsInRow(size.height - 1), Strokes(arms->down)) << what;
            if (size.width == 4) {
                EXPECT_EQ(cell.RunsInColumn(0), Strokes(arms->left)) << what;
            }
        }
        EXPECT_EQ(Cell(0xBA, size).RunsInRow(size.height / 2), 2);    // ║
        EXPECT_EQ(Cell(0xCD, size).RunsInColumn(size.width / 2), 2);  // ═
    }
}

TEST(BoxDrawing, PiecesJoinTheirNeighbours) {
    const Size size{10, 18};
    // A vertical line's strokes meet the corner's and the tee's above and below exactly.
    const Cell corner(0xDA, size), line(0xB3, size), tee(0xC3, size), bottom(0xC0, size);
    for (int x = 0; x < size.width; ++x) {
        EXPECT_EQ(corner.At(x, size.height - 1), line.At(x, 0)) << x;
        EXPECT_EQ(line.At(x, size.height - 1), tee.At(x, 0)) << x;
        EXPECT_EQ(tee.At(x, size.height - 1), bottom.At(x, 0)) << x;
    }
    // A horizontal line meets the tee on its right and the corner on its left.
    const Cell across(0xC4, size), topTee(0xC2, size), right(0xBF, size);
    for (int y = 0; y < size.height; ++y) {
        EXPECT_EQ(corner.At(size.width - 1, y), across.At(0, y)) << y;
        EXPECT_EQ(across.At(size.width - 1, y), topTee.At(0, y)) << y;
        EXPECT_EQ(topTee.At(size.width - 1, y), right.At(0, y)) << y;
    }
    // Double lines meet their corners stroke for stroke.
    const Cell doubleCorner(0xC9, size), doubleLine(0xBA, size), doubleAcross(0xCD, size);
    for (int x = 0; x < size.width; ++x) {
        EXPECT_EQ(doubleCorner.At(x, size.height - 1), doubleLine.At(x, 0)) << x;
    }
    for (int y = 0; y < size.height; ++y) {
        EXPECT_EQ(doubleCorner.At(size.width - 1, y), doubleAcross.At(0, y)) << y;
    }
}

TEST(BoxDrawing, ACornerIsClosedAndADoubleCornerHasNoStrayStroke) {
    const Size size{10, 18};
    const Cell corner(0xDA, size);
    // The stroke runs unbroken from the right edge round to the bottom edge.
    const int cx = size.width / 2, cy = size.height / 2;
    for (int x = cx; x < size.width; ++x) {
        EXPECT_TRUE(corner.At(x, cy)) << x;
    }
    for (int y = cy; y < size.height; ++y) {
        EXPECT_TRUE(corner.At(cx, y)) << y;
    }
    EXPECT_FALSE(corner.At(0, cy));
    EXPECT_FALSE(corner.At(cx, 0));
    // ╔: nothing above its outer stroke or left of it.
    const Cell doubleCorner(0xC9, size);
    const int offset = StrokeMetricsFor(size).doubleOffset;
    EXPECT_FALSE(doubleCorner.At(cx - offset - 1, cy - offset - 1));
    EXPECT_TRUE(doubleCorner.At(cx - offset, cy - offset));
    EXPECT_FALSE(doubleCorner.At(cx, cy));  // the gap between the strokes
}

TEST(BoxDrawing, ArmsFollowTheCodePage) {
    constexpr Weight o = Weight::kNone, s = Weight::kSingle, d = Weight::kDouble;
    struct Case {
        std::uint8_t code;
        BoxArms arms;  // up, down, left, right
    };
    const Case cases[] = {
        {0xB3, {s, s, o, o}}, {0xB4, {s, s, s, o}}, {0xB5, {s, s, d, o}}, {0xB6, {d, d, s, o}},
        {0xB7, {o, d, s, o}}, {0xBA, {d, d, o, o}}, {0xBC, {d, o, d, o}}, {0xBF, {o, s, s, o}},
        {0xC0, {s, o, o, s}}, {0xC1, {s, o, s, s}}, {0xC2, {o, s, s, s}}, {0xC3, {s, s, o, s}},
        {0xC4, {o, o, s, s}}, {0xC5, {s, s, s, s}}, {0xC9, {o, d, o, d}}, {0xCD, {o, o, d, d}},
        {0xCE, {d, d, d, d}}, {0xD1, {o, s, d, d}}, {0xD2, {o, d, s, s}}, {0xD5, {o, s, o, d}},
        {0xD8, {s, s, d, d}}, {0xD9, {s, o, s, o}}, {0xDA, {o, s, o, s}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoxArmsOf(c.code), c.arms) << int{c.code};
    }
    EXPECT_EQ(BoxArmsOf(0xB2), std::nullopt);
    EXPECT_EQ(BoxArmsOf(0xDB), std::nullopt);
}

TEST(BoxDrawing, WhichCodesAreDrawn) {
    EXPECT_FALSE(IsDrawnPiece('A'));
    EXPECT_FALSE(IsDrawnPiece(0xB0));  // shades are glyphs
    EXPECT_TRUE(IsDrawnPiece(0xB3));
    EXPECT_TRUE(IsDrawnPiece(0xDA));
    EXPECT_TRUE(IsDrawnPiece(0xDB));
    EXPECT_TRUE(DrawnRects('A', {10, 18}).empty());
    EXPECT_EQ(DrawnRects(0xDB, {10, 18}), (std::vector<Rect>{{0, 0, 10, 18}}));
    EXPECT_EQ(DrawnRects(0xDC, {10, 18}), (std::vector<Rect>{{0, 9, 10, 9}}));
}

}  // namespace
}  // namespace stalvo::viewer
