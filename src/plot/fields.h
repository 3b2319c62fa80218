#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace plot {

/// Hands out the comma-separated fields of a line. Past the last one they are empty, and so 0.
class Fields {
 public:
  explicit Fields(std::string_view text) : rest_(text) {}

  std::string_view next_field();
  std::string_view rest() const { return rest_; }

  std::int32_t next_number();
  /// A number of 16 bits.
  int next_word();
  float next_real();

 private:
  std::string_view rest_;
};

std::string_view without_line_end(std::string_view line);

/// The text with a blank for every control character.
std::string without_controls(std::string_view text);

inline void append(std::string& target, std::string_view text) { target += text; }

/// With six decimals.
void append(std::string& target, float real);

void append(std::string& target, std::integral auto number) {
  std::array<char, 24> digits;
  target.append(digits.data(), std::to_chars(digits.begin(), digits.end(), number).ptr);
}

/// Texts, integers and reals, one behind the other.
std::string join_strings(const auto&... pieces) {
  std::string text;
  (append(text, pieces), ...);
  return text;
}

/// The number at the right of a field of blanks.
std::string right_aligned(int number, std::size_t width, char fill = ' ');

}  // namespace plot
