#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// The lines of the intermediate file, which PLOTPREP writes and PICPLOT reads. Coordinates are in
/// picture units from the lower left corner of the page.
namespace plot {

/// With its line end.
inline constexpr std::size_t longest_intermediate_line = 149;

/// A line's first character.
enum class Tag : char {
  title = 'T',
  page = 'P',
  style = 'S',
  vector = 'V',
  string = 'C',
  arc = 'A',
};

struct TitleLine {
  /// Device units per picture unit.
  float x_scale = 0;
  float y_scale = 0;
  bool rotated = false;
  int page_count = 0;
  std::string picture_path;
  std::string picture_stamp;
  std::string picture_description;
};

struct PageLine {
  int row, column, number;
  bool operator==(const PageLine&) const = default;
};

struct StyleLine {
  int pen, line_type;
  bool operator==(const StyleLine&) const = default;
};

struct VectorLine {
  std::int32_t x1, y1, x2, y2;
};

/// The size of a character, in picture units.
struct CharacterCell {
  int width = 0;
  int height = 0;
  bool operator==(const CharacterCell&) const = default;
};

struct StringLine {
  std::int32_t x, y;
  CharacterCell cell;
  std::string_view text;
};

/// Without the line end. The title's texts are cut to what a reader takes.
std::string format_line(const TitleLine& title);
std::string format_line(const PageLine& page);
std::string format_line(const StyleLine& style);
std::string format_line(const VectorLine& vector);
std::string format_line(const StringLine& string);

/// These do not look at the tag. A missing number is 0 and an overlong text is cut.
TitleLine parse_title_line(std::string_view line);
PageLine parse_page_line(std::string_view line);
StyleLine parse_style_line(std::string_view line);
VectorLine parse_vector_line(std::string_view line);
StringLine parse_string_line(std::string_view line);

}  // namespace plot
