/*
 * Turns records into text lines and back. A line is a tag character, a blank and fields parted by
 * commas, so the page {1, 2, 3} becomes "P 1,2,3". Writers and parsers agree by field order alone,
 * and a change to one must be matched in the other. Free text that may hold commas comes last,
 * where the parser takes the rest of the line.
 */
#include "plot/intermediate_lines.h"

#include <algorithm>

#include "host/strings.h"
#include "plot/fields.h"

namespace plot {
namespace {

constexpr std::size_t longest_title_field = 25;
constexpr std::size_t longest_description = 80;

std::string tagged(Tag tag, const auto& first, const auto&... others) {
  // The braces make a string of these two characters, which fields_of later skips with its offset
  // of 2.
  std::string line{static_cast<char>(tag), ' '};
  append(line, first);
  ((line += ',', append(line, others)), ...);
  return line;
}

// A comma inside the text would shift the fields behind it, hence the blank in its place.
std::string title_field(std::string_view text) {
  std::string field = without_controls(text.substr(0, longest_title_field));
  std::ranges::replace(field, ',', ' ');
  return field;
}

Fields fields_of(std::string_view line) { return Fields(host::slice(without_line_end(line), 2)); }

}  // namespace

std::string format_line(const TitleLine& title) {
  // The cut leaves room for the line end and falls on the description, the last field.
  return tagged(Tag::title, title.x_scale, title.y_scale, title.rotated ? 1 : 0, title.page_count,
                title_field(title.picture_path), title_field(title.picture_stamp),
                title.picture_description)
      .substr(0, longest_intermediate_line - 1);
}

std::string format_line(const PageLine& page) {
  return tagged(Tag::page, page.row, page.column, page.number);
}

std::string format_line(const StyleLine& style) {
  return tagged(Tag::style, style.pen, style.line_type, 0);
}

std::string format_line(const VectorLine& vector) {
  return tagged(Tag::vector, vector.x1, vector.y1, vector.x2, vector.y2);
}

std::string format_line(const StringLine& string) {
  // The size goes before the text so that commas in it survive: "AB,C" is written as 4,AB,C.
  return tagged(Tag::string, string.x, string.y, string.cell.width, string.cell.height,
                string.text.size(), string.text);
}

TitleLine parse_title_line(std::string_view line) {
  Fields fields = fields_of(line);
  return {.x_scale = fields.next_real(),
          .y_scale = fields.next_real(),
          .rotated = fields.next_word() == 1,
          .page_count = fields.next_word(),
          .picture_path = title_field(fields.next_field()),
          .picture_stamp = title_field(fields.next_field()),
          .picture_description = std::string(fields.rest().substr(0, longest_description))};
}

PageLine parse_page_line(std::string_view line) {
  Fields fields = fields_of(line);
  // Braces evaluate from left to right, which keeps the reads in field order.
  return {fields.next_word(), fields.next_word(), fields.next_word()};
}

StyleLine parse_style_line(std::string_view line) {
  Fields fields = fields_of(line);
  return {fields.next_word(), fields.next_word()};
}

VectorLine parse_vector_line(std::string_view line) {
  Fields fields = fields_of(line);
  return {fields.next_number(), fields.next_number(), fields.next_number(), fields.next_number()};
}

StringLine parse_string_line(std::string_view line) {
  Fields fields = fields_of(line);
  StringLine string{
      fields.next_number(), fields.next_number(), {fields.next_word(), fields.next_word()}, {}};
  // A negative length would turn into a huge unsigned count and let the whole rest through.
  const int length = std::max(fields.next_word(), 0);
  // The text is a view, so the storage behind the line must outlive the result.
  string.text = fields.rest().substr(0, length);
  return string;
}

}  // namespace plot
