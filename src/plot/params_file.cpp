/*
 * Decodes fixed-width numbers from PARAMS.DAT and builds the three screen attributes from them.
 */
#include "plot/params_file.h"

#include "plot/fields.h"
#include "plot/numbers.h"

namespace plot {

int parse_fixed_digits(std::string_view line, std::size_t position, std::size_t count) {
  int value = 0;
  for (std::size_t at = position; at < position + count; ++at) {
    // Beyond the line's end the code is 0, which counts as -48.
    const int code = at < line.size() ? static_cast<unsigned char>(line[at]) : 0;
    // "12 " gives 1, 12, then 120 - 16 = 104; 40000 wraps to -25536.
    value = low_word(value * 10 + code - '0');
  }
  return value;
}

ScreenAttributes parse_attributes(std::string_view line) {
  const auto attribute = [line](std::size_t index) {
    constexpr std::size_t digits = 3;
    // The three attributes start at 3, 7 and 11.
    const std::size_t position = value_position + index * (digits + 1);
    if (without_line_end(line).size() < position + digits) return host::plain_attribute;
    return static_cast<host::Attribute>(parse_fixed_digits(line, position, digits));
  };
  return {.normal = attribute(0), .highlight = attribute(1), .error = attribute(2)};
}

}  // namespace plot
