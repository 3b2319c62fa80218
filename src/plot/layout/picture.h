#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plot/layout/clipping.h"
#include "plot/layout/icon_definitions.h"

namespace plot::layout {

/// Stands in an empty slot where the reference to a definition or an icon would be.
inline constexpr int empty_slot = -1;

struct Icon {
  int definition = empty_slot;
  Point corner;
  Point size;
};

struct Link {
  /// The icon whose definition gives the link its style and its end markers.
  int icon = empty_slot;
  /// The `LinkEnd`s that carry a marker.
  int end_flags = 0;
  Segment line;
};

struct Note {
  /// The icon whose colour the note has. Below `empty_slot` it is the picture type's note colour.
  int owner = empty_slot;
  Point position;
  std::optional<std::string> text;

  PlacedText placed() const { return {position, text ? *text : std::string_view()}; }
};

/// How many slots the tables may have.
struct ObjectLimits {
  int icons = 1000;
  int links = 1000;
  int notes = 1000;
};

/// Each table reaches as far as its highest slot in use. A slot that is not empty refers only to
/// what exists.
struct Picture {
  PictureType type;
  std::string description{};
  std::vector<Icon> icons{};
  std::vector<Link> links{};
  std::vector<Note> notes{};

  const IconDefinition& definition_of(const Icon& icon) const;
  const IconDefinition& link_definition(const Link& link) const;

  /// The icon of a link type is not drawn: it only serves its links.
  bool is_drawn_icon(const Icon& icon) const;

  /// Empties every slot whose object refers to nothing.
  void drop_dangling_objects();
};

/// The rectangle around all that is drawn; none when there is no such thing.
std::optional<Rectangle> picture_extent(const Picture& picture);

}  // namespace plot::layout
