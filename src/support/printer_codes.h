#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace support {

/// In the order in which their codes are sent.
enum class Style { condensed, expanded, bold, double_strike, underline, normal };

inline constexpr std::array all_styles{Style::condensed,     Style::expanded,  Style::bold,
                                       Style::double_strike, Style::underline, Style::normal};

/// A set of styles, such as {Style::double_strike, Style::normal}.
class PrintStyle {
 public:
  constexpr PrintStyle() = default;
  constexpr PrintStyle(std::initializer_list<Style> styles) {
    for (const Style style : styles) bits_ |= bit(style);
  }

  constexpr bool contains(Style style) const { return (bits_ & bit(style)) != 0; }
  bool operator==(const PrintStyle&) const = default;

 private:
  static constexpr unsigned bit(Style style) { return 0x80U >> static_cast<unsigned>(style); }

  unsigned bits_ = 0;
};

struct StyleCodes {
  std::string on;
  std::string off;
};

/// As constructed, the codes of the common dot-matrix printers.
struct PrinterCodeTable {
  std::string initialise = "\033@";
  std::string exit;
  std::string new_line = "\r\n";
  std::string form_feed = "\f";
  /// In the order of `Style`.
  std::array<StyleCodes, all_styles.size()> styles{{
      {"\x0F", "\x12"},
      {{'\033', 'W', 1}, {'\033', 'W', 0}},
      {"\033E", "\033F"},
      {"\033G", "\033H"},
      {{'\033', '-', 1}, {'\033', '-', 0}},
      {"\033P", ""},
  }};
  int page_columns = 80;
  int page_length = 66;
  bool send_page_length = true;

  const StyleCodes& of(Style style) const { return styles.at(static_cast<std::size_t>(style)); }
};

/// The printer of a PARAMS.DAT. It has only the styles that the lines give it; what a listing
/// cannot do without is built in where they lack it.
PrinterCodeTable read_printer_codes(const std::vector<std::string>& lines);

}  // namespace support
