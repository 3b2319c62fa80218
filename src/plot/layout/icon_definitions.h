#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/disk.h"
#include "plot/intermediate_lines.h"
#include "plot/layout/geometry.h"
#include "plot/layout/layout_console.h"

namespace plot::layout {

/// The values are bits, both of a link's end flags and of a fragment's flags.
enum LinkEnd { first_end = 1, second_end = 2 };

/// One step of the pen.
struct Fragment {
  /// A text is never drawn; it only moves the pen.
  enum class Kind { move, line, text };

  /// The point of an end marker that goes on the link, and the one that goes on the link's end.
  static constexpr int anchor = 0x20;
  static constexpr int tip = 0x40;

  Kind kind;
  Point point;
  int flags;
};

inline constexpr int inherited_colour = 0;
inline constexpr int first_colour = 1;

struct IconDefinition {
  enum class Kind { icon, link_type, stretched_icon };

  std::string name;
  Kind kind = Kind::icon;
  int line_type = 0;
  /// From 0 to 15.
  int colour = first_colour;
  std::vector<Fragment> fragments;
};

/// What an icon definition file says about the pictures of its type.
struct PictureType {
  std::vector<IconDefinition> definitions;
  /// Of icons and end markers.
  float scale = 1;
  CharacterCell note_cell;
  /// Of the notes that belong to no icon; from 0 to 15.
  int note_colour = first_colour;
  std::string version;
  bool hierarchical = false;
  /// Other than 0 when each picture lives in a directory of its own.
  int directory_mode = 0;
};

/// Whatever is wrong with the file is a fatal error.
PictureType read_spec_file(host::Disk& disk, std::string_view path, LayoutConsole& console);

}  // namespace plot::layout
