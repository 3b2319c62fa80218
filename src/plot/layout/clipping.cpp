/*
 * Cuts segments and texts to a window whose edges count as inside. Segments are shortened end by
 * end against one side at a time, using bit codes for the sides an end lies beyond. Texts lose
 * whole characters at the front and back, and their height is never cut.
 */
#include "plot/layout/clipping.h"

namespace plot::layout {
namespace {

enum Side : unsigned { left = 1, right = 2, below = 4, above = 8 };

/// The sides of the window that the point lies beyond.
unsigned outcode(Point point, Rectangle window) {
  const unsigned across = point.x < window.lower.x ? left : point.x > window.upper.x ? right : 0U;
  const unsigned up = point.y < window.lower.y ? below : point.y > window.upper.y ? above : 0U;
  return across | up;
}

/// Where the segment crosses the line of one of the sides; of two, the horizontal one.
Point crossing(Segment segment, unsigned sides, Rectangle window) {
  const Point start = segment.from;
  const Point along = segment.to - start;
  if ((sides & (below | above)) != 0) {
    const int y = (sides & below) != 0 ? window.lower.y : window.upper.y;
    // The division is sound because the other end is not beyond this side, so the two heights
    // differ.
    return {start.x + static_cast<int>(muldiv(along.x, y - start.y, along.y)), y};
  }
  const int x = (sides & left) != 0 ? window.lower.x : window.upper.x;
  return {x, start.y + static_cast<int>(muldiv(along.y, x - start.x, along.x))};
}

}  // namespace

std::optional<Segment> clip_segment(Segment segment, Rectangle window) {
  // No point has code 0 in an inverted window, so the loop could never return a segment.
  if (window.lower.x > window.upper.x || window.lower.y > window.upper.y) return std::nullopt;
  // A crossing lies between the ends, so each round is done with one side for good.
  for (;;) {
    const unsigned from = outcode(segment.from, window);
    const unsigned to = outcode(segment.to, window);
    if ((from | to) == 0) return segment;
    // Both ends lie beyond a common side. A segment passing a corner may reach this only after a
    // cut.
    if ((from & to) != 0) return std::nullopt;
    if (from != 0) {
      // With the window (2,5) to (8,15), the segment (0,0) to (10,20) first starts at (2,5), then
      // ends at (7,15).
      segment.from = crossing(segment, from, window);
    } else {
      segment.to = crossing(segment, to, window);
    }
  }
}

Rectangle bounds_of(PlacedText placed, CharacterCell cell) {
  const Point size{static_cast<int>(placed.text.size()) * cell.width, cell.height};
  return {placed.position, placed.position + size};
}

std::optional<PlacedText> clip_text(PlacedText placed, CharacterCell cell, Rectangle window,
                                    bool may_overhang) {
  const Rectangle bounds = bounds_of(placed, cell);
  if (cell.width < 1 || rects_disjoint(bounds, window)) return std::nullopt;
  if (!may_overhang && (bounds.lower.y < window.lower.y || bounds.upper.y > window.upper.y)) {
    return std::nullopt;
  }
  const auto characters_in = [&](int excess) {
    // Rounds up when partial characters must go and down when they may stay: an excess of 10 at
    // width 8 drops 2 or 1.
    return (std::max(excess, 0) + (may_overhang ? 0 : cell.width - 1)) / cell.width;
  };
  const int front = characters_in(window.lower.x - bounds.lower.x);
  const int back = characters_in(bounds.upper.x - window.upper.x);
  placed.position.x += front * cell.width;
  const int kept = static_cast<int>(placed.text.size()) - front - back;
  // Must precede substr, where a negative count would become huge.
  if (kept <= 0) return std::nullopt;
  return PlacedText{placed.position, placed.text.substr(front, kept)};
}

}  // namespace plot::layout
