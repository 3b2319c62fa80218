/*
 * Looks up the definitions behind a picture's objects, empties slots whose references lead
 * nowhere, and measures what is drawn. The look-ups use `at`, which throws on an index outside the
 * table, so a newly read picture has to go through `drop_dangling_objects` first.
 */
#include "plot/layout/picture.h"

namespace plot::layout {
namespace {

bool has_entry(const auto& table, int index) { return index >= 0 && index < std::ssize(table); }

}  // namespace

const IconDefinition& Picture::definition_of(const Icon& icon) const {
  return type.definitions.at(icon.definition);
}

const IconDefinition& Picture::link_definition(const Link& link) const {
  return definition_of(icons.at(link.icon));
}

bool Picture::is_drawn_icon(const Icon& icon) const {
  return icon.definition != empty_slot &&
         definition_of(icon).kind != IconDefinition::Kind::link_type;
}

void Picture::drop_dangling_objects() {
  // Icons go first, since links and notes are checked against the result: a link to an icon whose
  // definition does not exist is emptied too.
  for (Icon& icon : icons) {
    if (!has_entry(type.definitions, icon.definition)) icon.definition = empty_slot;
  }
  const auto is_icon = [this](int slot) {
    return has_entry(icons, slot) && icons[slot].definition != empty_slot;
  };
  for (Link& link : links) {
    if (!is_icon(link.icon)) link.icon = empty_slot;
  }
  for (Note& note : notes) {
    // Owners below `empty_slot` are kept, as they select the type's note colour.
    if (note.owner >= 0 && !is_icon(note.owner)) note.owner = empty_slot;
  }
}

std::optional<Rectangle> picture_extent(const Picture& picture) {
  // Starts inside out, so that it is still so at the end if nothing was added.
  Rectangle extent{.lower = {32766, 32766}, .upper = {0, 0}};
  for (const Icon& icon : picture.icons) {
    if (!picture.is_drawn_icon(icon)) continue;
    extent = united(extent, {icon.corner, icon.corner + icon.size});
  }
  for (const Link& link : picture.links) {
    if (link.icon != empty_slot) extent = united(extent, bounds_of(link.line));
  }
  for (const Note& note : picture.notes) {
    if (note.owner == empty_slot) continue;
    extent = united(extent, bounds_of(note.placed(), picture.type.note_cell));
  }
  if (extent.upper.x < extent.lower.x || extent.upper.y < extent.lower.y) return std::nullopt;
  return extent;
}

}  // namespace plot::layout
