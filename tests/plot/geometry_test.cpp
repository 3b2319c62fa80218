/*
 * Pins the integer arithmetic by which lines, texts and symbols are cut and placed, as inputs with
 * exact expected results. The shape tests build one IconDefinition, draw it, then change the same
 * object and draw again, so the order of their steps matters. Several results are not the
 * mathematically exact ones, and a more precise formula would fail here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plot/layout/clipping.h"
#include "plot/layout/shapes.h"

namespace plot::layout {
namespace {

using testing::ElementsAre;
using Kind = Fragment::Kind;

// The results are near the root, not its floor: 1 gives 0 and 16 gives 5, so std::sqrt cannot
// stand in.
TEST(Geometry, SquareRootStopsEarly) {
  const std::pair<std::int64_t, int> cases[] = {
      {0, 0}, {1, 0}, {2, 1}, {3, 2}, {16, 5}, {50, 7}, {65535LL * 65535, 65535}};
  for (const auto& [n, root] : cases) EXPECT_EQ(isqrt_long(n), root) << n;
}

TEST(Clipping, Segments) {
  constexpr Rectangle window{{0, 0}, {100, 100}};
  // The order of the cuts shows in the corner row: cutting at the left edge first would give y =
  // 11 instead of 10. The third row misses the window although its bounding box overlaps it, since
  // at x = 0 it is already at y = 110.
  const std::pair<Segment, std::optional<Segment>> cases[] = {
      {{{0, 100}, {100, 0}}, Segment{{0, 100}, {100, 0}}},
      {{{-5, 10}, {-1, 90}}, std::nullopt},
      {{{-50, 60}, {60, 170}}, std::nullopt},
      // Crossings at 2.7 from the first end are truncated toward it.
      {{{91, 50}, {101, 53}}, Segment{{91, 50}, {100, 52}}},
      {{{91, 50}, {101, 47}}, Segment{{91, 50}, {100, 48}}},
      // Beyond a corner: first cut to (-14, 0), and only then at the left.
      {{{10, 17}, {-34, -13}}, Segment{{10, 17}, {0, 10}}},
      {{{-32768, -32768}, {32767, 32767}}, Segment{{0, 0}, {100, 100}}},
  };
  for (const auto& [segment, visible] : cases) {
    EXPECT_EQ(clip_segment(segment, window), visible) << segment.to.x << ',' << segment.to.y;
  }
  EXPECT_FALSE(clip_segment({{0, 0}, {500, 500}}, {{200, 200}, {100, 100}}));
}

TEST(Clipping, Texts) {
  struct Case {
    Point at;
    std::optional<PlacedText> strict, overhanging;
  };
  // Whole characters are cut and the position moves to the first one kept. From -15 they start at
  // -15, -5, 5 and 15: strict keeps the last two, overhanging also b, which reaches from -5 to 5.
  const Case cases[] = {
      {{0, 80}, PlacedText{{0, 80}, "abcd"}, PlacedText{{0, 80}, "abcd"}},
      {{-15, 0}, PlacedText{{5, 0}, "cd"}, PlacedText{{-5, 0}, "bcd"}},
      {{75, 0}, PlacedText{{75, 0}, "ab"}, PlacedText{{75, 0}, "abc"}},
      {{95, 0}, std::nullopt, PlacedText{{95, 0}, "a"}},
      {{0, 81}, std::nullopt, PlacedText{{0, 81}, "abcd"}},
      {{0, -21}, std::nullopt, std::nullopt},
  };
  constexpr Rectangle window{{0, 0}, {100, 100}};
  for (const auto& [at, strict, overhanging] : cases) {
    SCOPED_TRACE(testing::Message() << at.x << ',' << at.y);
    EXPECT_EQ(clip_text({at, "abcd"}, {10, 20}, window, false), strict);
    EXPECT_EQ(clip_text({at, "abcd"}, {10, 20}, window, true), overhanging);
  }
  // A cell of width 0 yields no text, though it starts inside this window.
  EXPECT_FALSE(clip_text({{-5, 0}, "abcd"}, {0, 20}, {{-9, 0}, {100, 100}}, true));
}

TEST(Clipping, TextsThatOverhangBothSidesKeepWhatLiesInside) {
  struct Case {
    PlacedText text;
    CharacterCell cell;
    PlacedText strict, overhanging;
  };
  // The window runs from 0 to 100; a character sticks out when it crosses either edge.
  const Case cases[] = {
      // 22 wide, from -30 to 190: c to e lie wholly inside, b and f stick out.
      {{{-30, 0}, "abcdefghij"}, {22, 44}, {{14, 0}, "cde"}, {{-8, 0}, "bcdef"}},
      // 10 wide, from -15 to 105: c to k lie inside, b and l stick out by 5.
      {{{-15, 0}, "abcdefghijkl"}, {10, 20}, {{5, 0}, "cdefghijk"}, {{-5, 0}, "bcdefghijkl"}},
  };
  constexpr Rectangle window{{0, 0}, {100, 100}};
  for (const auto& [text, cell, strict, overhanging] : cases) {
    SCOPED_TRACE(cell.width);
    EXPECT_EQ(clip_text(text, cell, window, false), strict);
    EXPECT_EQ(clip_text(text, cell, window, true), overhanging);
  }
}

TEST(Shapes, IconsAreScaledOrStretched) {
  IconDefinition definition;
  // The text draws no segment but moves the pen, so the next line starts at (260, 13). Scaled
  // offsets are truncated toward zero: -5 becomes -2.
  definition.fragments = {
      {Kind::line, {100, 0}, 0}, {Kind::text, {500, 7}, 0}, {Kind::line, {-5, 50}, 0}};
  const Icon icon{0, {10, 10}, {200, 200}};
  EXPECT_THAT(draw_icon(icon, definition, 0.5F),
              ElementsAre(Segment{{10, 10}, {60, 10}}, Segment{{260, 13}, {8, 35}}));
  // Stretching ignores the 0.5 and fits the largest line coordinates to the size: 100 becomes 200
  // in x, 50 becomes 200 in y. The text's 500 does not set the factor but is stretched by it.
  definition.kind = IconDefinition::Kind::stretched_icon;
  EXPECT_THAT(draw_icon(icon, definition, 0.5F),
              ElementsAre(Segment{{10, 10}, {210, 10}}, Segment{{1010, 38}, {0, 210}}));
  // No line goes above 0 in y, so -3 is used unscaled.
  definition.fragments = {{Kind::line, {100, -3}, 0}};
  EXPECT_THAT(draw_icon(icon, definition, 0.5F), ElementsAre(Segment{{10, 10}, {210, 7}}));
}

TEST(Shapes, MarkersAreTurnedAlongTheLink) {
  constexpr int both = first_end | second_end;
  IconDefinition type;
  type.fragments = {{Kind::line, {0, 0}, both | Fragment::anchor},
                    {Kind::line, {100, 0}, both | Fragment::tip},
                    {Kind::line, {60, 20}, second_end}};
  const auto markers = [&](int ends, Segment line, float scale = 1) {
    // The link itself comes first and the markers follow; front() relies on that first segment
    // being there.
    const auto segments = draw_link({0, ends, line}, type, scale);
    EXPECT_EQ(segments.front(), line);
    return std::vector(segments.begin() + 1, segments.end());
  };
  EXPECT_THAT(markers(both, {{0, 0}, {1000, 0}}),
              ElementsAre(Segment{{100, 0}, {0, 0}}, Segment{{901, 0}, {1001, 0}},
                          Segment{{1001, 0}, {961, 20}}));
  EXPECT_THAT(markers(second_end, {{0, 0}, {0, 1000}}, 0.5F),
              ElementsAre(Segment{{0, 951}, {0, 1001}}, Segment{{0, 1001}, {-10, 981}}));
  EXPECT_THAT(markers(first_end, {{7, 7}, {7, 7}}), ElementsAre(Segment{{7, 7}, {7, 7}}));
  // The marker's share of this link is 2/1024, or 87.9 units.
  EXPECT_THAT(markers(first_end, {{30000, 0}, {-15000, 0}}),
              ElementsAre(Segment{{29913, 0}, {30013, 0}}));

  // The 39 moves make the anchor the 40th fragment and push the tip out of reach; the link is then
  // drawn without markers.
  type.fragments.insert(type.fragments.begin(), 39, {Kind::move, {}, first_end});
  EXPECT_THAT(markers(first_end, {{0, 0}, {1000, 0}}), ElementsAre()) << "the tip is the 41st";
}

}  // namespace
}  // namespace plot::layout
