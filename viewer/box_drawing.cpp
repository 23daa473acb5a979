#include "viewer/box_drawing.h"

#include <algorithm>
#include <array>

namespace stalvo::viewer {
namespace {

constexpr std::uint8_t kFirstPiece = 0xB3;
constexpr std::uint8_t kLastPiece = 0xDA;
constexpr std::uint8_t kFullBlock = 0xDB;
constexpr std::uint8_t kUpperHalf = 0xDF;

// Arms of 0xB3 … 0xDA in the order up, down, left, right: 0 none, 1 single, 2 double.
constexpr std::array<const char*, kLastPiece - kFirstPiece + 1> kArms = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020",  // B3-BC
    "2010", "1020", "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102",  // BD-C6
    "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222", "1022", "2011",  // C7-D0
    "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // D1-DA
};

Weight WeightOf(char digit) {
    return digit == '1' ? Weight::kSingle : digit == '2' ? Weight::kDouble : Weight::kNone;
}

bool Has(Weight w) {
    return w != Weight::kNone;
}

// The offset of the strokes of a perpendicular arm of weight w from the centre line.
int Spread(Weight w, int offset) {
    return w == Weight::kDouble ? offset : 0;
}

// One piece's strokes along one axis; "before" is the up or left arm, "after" down or right.
// `along` is the cell's size on that axis, `centre` its centre line on it; the
// perpendicular arms are `side1` (up or left) and `side2` (down or right).
struct Axis {
    Weight before;
    Weight after;
    Weight side1;
    Weight side2;
    int along;
    int centre;    // centre line across this axis (where the strokes start or end)
    int crossMid;  // centre line of the strokes themselves
};

// Where a single arm starts (after) or ends (before), as a centre coordinate.
int SingleMeet(const Axis& a, bool after, int offset) {
    const Weight opposite = after ? a.before : a.after;
    if (Has(opposite)) {
        return a.centre;
    }
    const bool double1 = a.side1 == Weight::kDouble;
    const bool double2 = a.side2 == Weight::kDouble;
    if (double1 && double2) {
        return after ? a.centre + offset : a.centre - offset;  // the near stroke
    }
    if (double1 || double2) {
        return after ? a.centre - offset : a.centre + offset;  // the far stroke
    }
    return a.centre;
}

// Where one of a double arm's strokes meets the rest: the stroke on `side1`'s side when
// `first` is true.
int DoubleMeet(const Axis& a, bool after, bool first, int offset) {
    const Weight near = first ? a.side1 : a.side2;
    const Weight far = first ? a.side2 : a.side1;
    const Weight opposite = after ? a.before : a.after;
    const int sign = after ? 1 : -1;
    if (Has(near)) {
        return a.centre + sign * Spread(near, offset);
    }
    if (Has(opposite)) {
        return a.centre;
    }
    if (Has(far)) {
        return a.centre - sign * Spread(far, offset);
    }
    return a.centre;
}

// A stroke of width w centred on `mid` across the axis, from centre coordinate `meet` to the
// edge (after) or from the edge to `meet` (before); rectangles as (start, length) on the axis
// and across it.
struct Span {
    int start;
    int length;
    int crossStart;
    int crossLength;
};

Span Stroke(const Axis& a, bool after, int meet, int mid, int w) {
    const int from = meet - w / 2;
    const int crossStart = mid - w / 2;
    if (after) {
        return {from, a.along - from, crossStart, w};
    }
    return {0, from + w, crossStart, w};
}

void AddArm(const Axis& a, bool after, const StrokeMetrics& m, std::vector<Span>& out) {
    const Weight w = after ? a.after : a.before;
    if (w == Weight::kSingle) {
        out.push_back(Stroke(a, after, SingleMeet(a, after, m.doubleOffset), a.crossMid, m.width));
    } else if (w == Weight::kDouble) {
        out.push_back(Stroke(a, after, DoubleMeet(a, after, true, m.doubleOffset),
                             a.crossMid - m.doubleOffset, m.width));
        out.push_back(Stroke(a, after, DoubleMeet(a, after, false, m.doubleOffset),
                             a.crossMid + m.doubleOffset, m.width));
    }
}

std::vector<Rect> BlockRects(std::uint8_t code, Size cell) {
    const int w = cell.width;
    const int h = cell.height;
    switch (code) {
        case 0xDB:
            return {{0, 0, w, h}};
        case 0xDC:
            return {{0, h / 2, w, h - h / 2}};
        case 0xDD:
            return {{0, 0, w / 2, h}};
        case 0xDE:
            return {{w / 2, 0, w - w / 2, h}};
        default:
            return {{0, 0, w, h / 2}};
    }
}

}  // namespace

std::optional<BoxArms> BoxArmsOf(std::uint8_t code) {
    if (code < kFirstPiece || code > kLastPiece) {
        return std::nullopt;
    }
    const char* arms = kArms[code - kFirstPiece];
    return BoxArms{WeightOf(arms[0]), WeightOf(arms[1]), WeightOf(arms[2]), WeightOf(arms[3])};
}

bool IsDrawnPiece(std::uint8_t code) {
    return (code >= kFirstPiece && code <= kLastPiece) ||
           (code >= kFullBlock && code <= kUpperHalf);
}

StrokeMetrics StrokeMetricsFor(Size cell) {
    StrokeMetrics m;
    m.width = std::max(1, (cell.width + 4) / 8);
    // The two strokes of a double line keep at least one pixel between them.
    m.doubleOffset = std::max(m.width, cell.width / 5);
    return m;
}

std::vector<Rect> DrawnRects(std::uint8_t code, Size cell) {
    if (code >= kFullBlock && code <= kUpperHalf) {
        return BlockRects(code, cell);
    }
    const std::optional<BoxArms> arms = BoxArmsOf(code);
    if (!arms || cell.width <= 0 || cell.height <= 0) {
        return {};
    }
    const StrokeMetrics m = StrokeMetricsFor(cell);
    const int cx = cell.width / 2;
    const int cy = cell.height / 2;
    std::vector<Rect> rects;
    std::vector<Span> spans;
    const Axis horizontal{arms->left, arms->right, arms->up, arms->down, cell.width, cx, cy};
    AddArm(horizontal, false, m, spans);
    AddArm(horizontal, true, m, spans);
    for (const Span& s : spans) {
        rects.push_back({s.start, s.crossStart, s.length, s.crossLength});
    }
    spans.clear();
    const Axis vertical{arms->up, arms->down, arms->left, arms->right, cell.height, cy, cx};
    AddArm(vertical, false, m, spans);
    AddArm(vertical, true, m, spans);
    for (const Span& s : spans) {
        rects.push_back({s.crossStart, s.start, s.crossLength, s.length});
    }
    return rects;
}

}  // namespace stalvo::viewer
