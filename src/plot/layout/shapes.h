#pragma once

#include <vector>

#include "plot/layout/picture.h"

/// Icons and links as line segments. `scale` is the picture type's.
namespace plot::layout {

std::vector<Segment> draw_icon(const Icon& icon, const IconDefinition& definition, float scale);

/// The link's own line, then the markers at its first and second end.
std::vector<Segment> draw_link(const Link& link, const IconDefinition& definition, float scale);

}  // namespace plot::layout
