#pragma once

#include <algorithm>
#include <cstdint>

/// Integer geometry in picture units; y grows upward. Files give 16-bit coordinates, and all that
/// is computed from them is held wide enough not to wrap.
namespace plot::layout {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

struct Segment {
  Point from, to;
  bool operator==(const Segment&) const = default;
};

/// The edges belong to the rectangle.
struct Rectangle {
  Point lower, upper;
  bool operator==(const Rectangle&) const = default;
};

/// Stops a value that an absurd scale has blown up far outside any page, where sums and
/// differences of coordinates still fit an int.
constexpr int coordinate(std::int64_t value) {
  constexpr std::int64_t farthest = 1 << 28;
  return static_cast<int>(std::clamp(value, -farthest, farthest));
}

/// Moves the lower corner down to the other's, and the upper corner up to the other's.
Rectangle united(Rectangle a, Rectangle b);
Rectangle bounds_of(Segment segment);
bool rects_disjoint(Rectangle a, Rectangle b);

/// a × b / c, truncated toward zero; 0 when c is 0.
std::int64_t muldiv(std::int64_t a, std::int64_t b, std::int64_t c);

/// Truncates toward zero.
int scale_int(int value, float scale);

/// An estimate: Newton's steps end as soon as one moves it by 3 or less.
int isqrt_long(std::int64_t n);
int point_distance(Point a, Point b);

/// An angle by its cosine and sine, in fixed point.
struct Turn {
  std::int64_t cosine, sine;
};

/// The turn from one direction to another; both values are 0 when either has no length.
Turn turn_between(Segment from, Segment to);

/// Anticlockwise about the origin.
Point rotate_point(Point origin, Point point, Turn turn);

}  // namespace plot::layout
