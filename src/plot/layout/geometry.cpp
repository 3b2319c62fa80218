/*
 * Does the layout's geometry in integers, with 64-bit intermediate results. Directions are unit
 * vectors in fixed point, made from a segment and its estimated length. turn_between combines two
 * of them into a turn, and rotate_point applies that to a point.
 */
#include "plot/layout/geometry.h"

#include <cstdlib>

#include "plot/numbers.h"

namespace plot::layout {
namespace {

Turn direction_of(Segment segment) {
  const Point along = segment.to - segment.from;
  const int length = point_distance(segment.from, segment.to);
  return {muldiv(along.x, fixed_one, length), muldiv(along.y, fixed_one, length)};
}

}  // namespace

Rectangle united(Rectangle a, Rectangle b) {
  return {{std::min(a.lower.x, b.lower.x), std::min(a.lower.y, b.lower.y)},
          {std::max(a.upper.x, b.upper.x), std::max(a.upper.y, b.upper.y)}};
}

Rectangle bounds_of(Segment segment) {
  // Treating the ends as rectangles without size sorts the corners: (5,1) to (2,8) gives (2,1) to
  // (5,8).
  return united({segment.from, segment.from}, {segment.to, segment.to});
}

bool rects_disjoint(Rectangle a, Rectangle b) {
  return a.upper.x < b.lower.x || b.upper.x < a.lower.x || a.upper.y < b.lower.y ||
         b.upper.y < a.lower.y;
}

std::int64_t muldiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  // Multiplying first keeps the precision: 10 * 8 / 9 is 8, while 8 / 9 alone would be 0.
  return c == 0 ? 0 : a * b / c;
}

int scale_int(int value, float scale) { return coordinate(truncated<int>(value * double{scale})); }

int isqrt_long(std::int64_t n) {
  for (std::int64_t estimate = n / 2; estimate > 0;) {
    const std::int64_t better = (n / estimate + estimate) / 2;
    // For 16 the estimates go from 8 to 5, a step of 3, so the result is 5.
    if (std::abs(better - estimate) <= 3) return static_cast<int>(better);
    estimate = better;
  }
  return 0;
}

int point_distance(Point a, Point b) {
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  return isqrt_long(dx * dx + dy * dy);
}

Turn turn_between(Segment from, Segment to) {
  const Turn u = direction_of(from);
  // The dot product gives the cosine and the cross product the sine, positive for an anticlockwise
  // turn. Products carry the fraction bits twice, so one set is shifted out.
  const Turn v = direction_of(to);
  return {(u.cosine * v.cosine + u.sine * v.sine) >> fraction_bits,
          (u.cosine * v.sine - u.sine * v.cosine) >> fraction_bits};
}

Point rotate_point(Point origin, Point point, Turn turn) {
  const Point arm = point - origin;
  return origin + Point{coordinate((arm.x * turn.cosine - arm.y * turn.sine) >> fraction_bits),
                        coordinate((arm.y * turn.cosine + arm.x * turn.sine) >> fraction_bits)};
}

}  // namespace plot::layout
