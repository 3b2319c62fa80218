/*
 * Splits comma-separated lines into texts and numbers, and formats text and numbers for output. A
 * Fields object moves forward through a view of the line, and each number method consumes one
 * field through next_field, so the order of the calls decides which value is which. The line's
 * text must outlive the object and the views it returns.
 */
#include "plot/fields.h"

#include <algorithm>

#include "host/strings.h"
#include "plot/numbers.h"

namespace plot {

std::string_view Fields::next_field() {
  // "12,,7" gives "12", an empty field and "7". In the last field find returns npos, so substr
  // takes all that is left.
  const std::string_view field = rest_.substr(0, rest_.find(','));
  rest_ = host::slice(rest_, field.size() + 1);
  return field;
}

std::int32_t Fields::next_number() { return host::leading_number(next_field()); }

int Fields::next_word() { return low_word(next_number()); }

float Fields::next_real() {
  std::string_view text = host::trim_left(next_field(), " \t");
  const bool negative = text.starts_with('-');
  // The sign is taken off by hand because from_chars doesn't accept a '+'. A second sign then
  // fails the digit test, so "--5" gives 0.
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  // Left to itself, from_chars would also take "inf" and "nan".
  if (!text.empty() && (host::is_digit(text.front()) || text.front() == '.')) {
    std::from_chars(text.data(), text.data() + text.size(), value);
  }
  return single(negative ? -value : value);
}

std::string_view without_line_end(std::string_view line) { return line.substr(0, line.find('\n')); }

std::string without_controls(std::string_view text) {
  constexpr unsigned char rubout = 0x7F;
  std::string plain(text);
  std::ranges::replace_if(
      plain, [](unsigned char c) { return c < ' ' || c == rubout; }, ' ');
  return plain;
}

void append(std::string& target, float real) {
  std::array<char, 48> digits;  // a sign, 39 digits, the point and the decimals
  const auto end = std::to_chars(digits.begin(), digits.end(), real, std::chars_format::fixed, 6);
  target.append(digits.data(), end.ptr);
}

std::string right_aligned(int number, std::size_t width, char fill) {
  return host::pad_left(std::to_string(number), width, fill);
}

}  // namespace plot
