#pragma once

#include <optional>
#include <string_view>

#include "plot/intermediate_lines.h"
#include "plot/layout/geometry.h"

namespace plot::layout {

/// The part of the segment that lies in the window, if any.
std::optional<Segment> clip_segment(Segment segment, Rectangle window);

struct PlacedText {
  /// The lower left corner of the first character.
  Point position;
  std::string_view text;
  bool operator==(const PlacedText&) const = default;
};

Rectangle bounds_of(PlacedText placed, CharacterCell cell);

/// Cuts a text to the window by whole characters; none when nothing is left. A character that
/// lies partly outside stays only if it `may_overhang`.
std::optional<PlacedText> clip_text(PlacedText placed, CharacterCell cell, Rectangle window,
                                    bool may_overhang);

}  // namespace plot::layout
