/*
 * Turns icons and links into line segments. A definition's fragments are points that a pen visits
 * in order: trace walks them and draws only for line fragments, while its caller supplies the
 * mapping from definition to picture. draw_icon maps by scale and corner; draw_link rotates,
 * scales and shifts a marker so that its tip meets an end of the line.
 */
#include "plot/layout/shapes.h"

#include <span>

#include "plot/numbers.h"

namespace plot::layout {
namespace {

// Further fragments of a marker are dropped without a message.
constexpr std::size_t most_marker_fragments = 40;

struct Scale {
  float x, y;
};

/// The scale at which the definition fills the icon's size.
Scale stretch(const Icon& icon, const IconDefinition& definition) {
  Rectangle reach;
  for (const auto& [kind, point, flags] : definition.fragments) {
    if (kind != Fragment::Kind::text) reach = united(reach, {point, point});
  }
  // An extent of zero or less cannot be divided by and keeps the factor 1. A size of 60 over an
  // extent of 40 gives 1.5. Only the upper corner counts, so extents are measured from the
  // definition's origin.
  const auto ratio = [](double size, int extent) { return extent > 0 ? single(size / extent) : 1; };
  return {ratio(icon.size.x, reach.upper.x), ratio(icon.size.y, reach.upper.y)};
}

/// Follows the fragments from the pen's position, each to where `place` puts its point.
void trace(std::span<const Fragment> fragments, Point pen, const auto& place,
           std::vector<Segment>& segments) {
  for (const Fragment& fragment : fragments) {
    const Point next = place(fragment.point);
    if (fragment.kind == Fragment::Kind::line) segments.push_back({pen, next});
    // The pen moves for every kind of fragment, also for those that draw nothing.
    pen = next;
  }
}

// Rounds toward minus infinity on both axes: at factor 512, one half, 3 becomes 1 but -3 becomes
// -2.
Point scaled(Point point, std::int64_t factor) {
  return {coordinate(times_fixed(point.x, factor)), coordinate(times_fixed(point.y, factor))};
}

// Keeps the fragments in their order, on which trace depends.
std::vector<Fragment> marker_of(const IconDefinition& definition, LinkEnd end) {
  std::vector<Fragment> marker;
  for (const Fragment& fragment : definition.fragments) {
    if ((fragment.flags & end) != 0 && marker.size() < most_marker_fragments) {
      marker.push_back(fragment);
    }
  }
  return marker;
}

std::optional<Point> last_point_with(int flag, std::span<const Fragment> marker) {
  std::optional<Point> found;
  for (const auto& [kind, point, flags] : marker) {
    if (kind != Fragment::Kind::text && (flags & flag) != 0) found = point;
  }
  return found;
}

/// Turns the marker along the line, with its tip on the line's `to` end.
void draw_marker(std::span<const Fragment> marker, Segment line, float scale,
                 std::vector<Segment>& segments) {
  const auto anchor = last_point_with(Fragment::anchor, marker);
  const auto tip = last_point_with(Fragment::tip, marker);
  // Without both points the marker cannot be placed. Finding them also proves that the marker is
  // not empty, which front() and subspan(1) below need.
  if (!anchor || !tip) return;

  const std::int64_t factor = to_fixed(scale);
  const Turn turn = turn_between({*anchor, *tip}, line);
  const std::int64_t length = times_fixed(point_distance(*anchor, *tip), factor);
  // The marker's part of the line as a fixed-point number: a length of 50 on a line of 200 gives
  // 50 * 1024 / 200 = 256, a quarter. On a line from 0 to 200 the foot then lies at 150.
  const std::int64_t share = muldiv(length, fixed_one, point_distance(line.from, line.to));
  const Point foot = line.to - scaled(line.to - line.from, share);
  const auto place = [&](Point point) {
    // Rotation is about the anchor, so the anchor itself lands exactly on the foot.
    return foot + scaled(rotate_point(*anchor, point, turn) - *anchor, factor);
  };
  // The first fragment only tells where the pen starts, whatever its kind.
  trace(marker.subspan(1), place(marker.front().point), place, segments);
}

}  // namespace

std::vector<Segment> draw_icon(const Icon& icon, const IconDefinition& definition, float scale) {
  const bool is_stretched_icon = definition.kind == IconDefinition::Kind::stretched_icon;
  // A stretched icon ignores the picture type's scale.
  const Scale by = is_stretched_icon ? stretch(icon, definition) : Scale{scale, scale};
  const auto place = [&](Point point) {
    return icon.corner + Point{scale_int(point.x, by.x), scale_int(point.y, by.y)};
  };
  std::vector<Segment> segments;
  segments.reserve(definition.fragments.size());
  // The pen starts at the corner, so a line as first fragment is drawn from there.
  trace(definition.fragments, icon.corner, place, segments);
  return segments;
}

std::vector<Segment> draw_link(const Link& link, const IconDefinition& definition, float scale) {
  std::vector<Segment> segments{link.line};
  if ((link.end_flags & first_end) != 0) {
    // The line is reversed because draw_marker puts the tip on its `to` end.
    draw_marker(marker_of(definition, first_end), {link.line.to, link.line.from}, scale, segments);
  }
  if ((link.end_flags & second_end) != 0) {
    draw_marker(marker_of(definition, second_end), link.line, scale, segments);
  }
  return segments;
}

}  // namespace plot::layout
