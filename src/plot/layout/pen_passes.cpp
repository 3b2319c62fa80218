/*
 * Sorts a picture's objects by the pen that draws them, and writes pages from the sorted lists.
 * The constructor fills `passes_` once, with a line type and a bounding rectangle for each object;
 * `emit_page` then goes through the passes and skips what lies off the page. The passes hold
 * pointers into the picture's tables, so the picture and the option must outlive this object, and
 * the tables must not be changed meanwhile.
 */
#include "plot/layout/pen_passes.h"

#include "plot/layout/shapes.h"

namespace plot::layout {
namespace {

constexpr int solid_line = 0;

}  // namespace

PenPasses::PenPasses(const Picture& picture, const HardwareOption& option)
    : picture_(picture), option_(option) {
  collect_pens();
}

void PenPasses::collect_pens() {
  for (const Icon& icon : picture_.icons) {
    if (!picture_.is_drawn_icon(icon)) continue;
    const IconDefinition& definition = picture_.definition_of(icon);
    add(&icon, definition.colour, definition.line_type);
  }
  for (const Link& link : picture_.links) {
    if (link.icon == empty_slot) continue;
    const IconDefinition& definition = picture_.link_definition(link);
    add(&link, definition.colour, definition.line_type);
  }
  for (const Note& note : picture_.notes) {
    if (note.owner != empty_slot) add(&note, note_colour(note), solid_line);
  }
}

int PenPasses::note_colour(const Note& note) const {
  // `collect_pens` has left out the empty slots, so a negative owner here stands for the picture
  // type's colour.
  if (note.owner < 0) return picture_.type.note_colour;
  return picture_.definition_of(picture_.icons.at(note.owner)).colour;
}

void PenPasses::add(Object object, int colour, int line_type) {
  // An inherited colour depends on the order of the calls: it can carry over from the last icon to
  // the first link. Icons that are not drawn are never added and leave the colour alone.
  if (colour != inherited_colour) current_colour_ = colour;
  passes_[option_.pens.at(current_colour_)].push_back(
      {object, line_type, bounds_of_object(object)});
}

/// Segments are worked out anew for each page: to keep them all could take tens of megabytes.
std::vector<Segment> PenPasses::segments_of(Object object) const {
  if (const auto* const icon = std::get_if<const Icon*>(&object)) {
    return draw_icon(**icon, picture_.definition_of(**icon), picture_.type.scale);
  }
  // A note would make `std::get` throw, so callers deal with notes first.
  const Link& link = *std::get<const Link*>(object);
  return draw_link(link, picture_.link_definition(link), picture_.type.scale);
}

Rectangle PenPasses::bounds_of_object(Object object) const {
  if (const auto* const note = std::get_if<const Note*>(&object)) {
    return bounds_of((*note)->placed(), picture_.type.note_cell);
  }
  const std::vector<Segment> segments = segments_of(object);
  // Starts from the first segment, because a default rectangle would otherwise be joined into the
  // bounds.
  Rectangle bounds = segments.empty() ? Rectangle{} : bounds_of(segments.front());
  for (const Segment& segment : segments) bounds = united(bounds, bounds_of(segment));
  return bounds;
}

void PenPasses::emit_page(const Page& page, IntermediateWriter& writer) const {
  writer.begin_page(page);
  for (const auto& [pen, elements] : passes_) emit_page_elements(pen, page.window, writer);
}

void PenPasses::emit_page_elements(int pen, Rectangle window, IntermediateWriter& writer) const {
  for (const auto& [object, line_type, bounds] : passes_.at(pen)) {
    // Tested before the style is selected, so that an object off the page causes neither a change
    // of style nor the work of `segments_of`.
    if (rects_disjoint(bounds, window)) continue;
    writer.select_style({pen, line_type});
    if (const auto* const note = std::get_if<const Note*>(&object)) {
      writer.emit_clipped_text((*note)->placed(), picture_.type.note_cell,
                               option_.text_may_overhang);
    } else {
      for (const Segment& segment : segments_of(object)) writer.emit_clipped_vector(segment);
    }
  }
}

}  // namespace plot::layout
