// The box-drawing pieces of code page 437 as strokes, so that box lines join with no seam at
// any cell size: each piece is a set of arms from the cell's centre to its edges (single or
// double), drawn as filled rectangles that run to the cell's edge, as terminal emulators do.
// The four block elements (full, lower, left, right and upper half) are filled rectangles too.
// Every other code is drawn as a glyph of the font. Both shells' painters use this geometry.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "viewer/view.h"

namespace stalvo::viewer {

enum class Weight : std::uint8_t { kNone, kSingle, kDouble };

struct BoxArms {
    Weight up = Weight::kNone;
    Weight down = Weight::kNone;
    Weight left = Weight::kNone;
    Weight right = Weight::kNone;
    friend bool operator==(const BoxArms&, const BoxArms&) = default;
};

// The arms of a box-drawing piece (codes 0xB3 to 0xDA but the shades); nullopt for the rest.
std::optional<BoxArms> BoxArmsOf(std::uint8_t code);

// True when `code` is drawn with DrawnRects() rather than as a glyph.
bool IsDrawnPiece(std::uint8_t code);

// The line width and the distance of a double line's two strokes from the centre line, both
// derived from the cell's size.
struct StrokeMetrics {
    int width = 1;
    int doubleOffset = 2;
};
StrokeMetrics StrokeMetricsFor(Size cell);

// The rectangles to fill for `code` in a cell of `cell` size, relative to the cell's top-left
// corner; empty for a code drawn as a glyph.
std::vector<Rect> DrawnRects(std::uint8_t code, Size cell);

}  // namespace stalvo::viewer
