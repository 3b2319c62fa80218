/*
 * Cuts a word out of a line and puts reference numbers and dates into text of fixed width, keeping
 * no state between calls.
 */
#include "support/cox000_text.h"

#include <algorithm>

#include "host/strings.h"
#include "support/stx000_strings.h"

namespace support {

std::string CO_WORD(std::string_view line, int n) {
  const auto words = host::words(line, blanks);
  // An n below 1 counts as 1, so 0 and -3 both give the first word.
  const auto index = static_cast<std::size_t>(std::max(n, 1) - 1);
  return index < words.size() ? std::string(words[index]) : "";
}

std::optional<std::string> CO_CHECKREF(std::string_view text) {
  constexpr std::size_t width = 5;
  if (text.empty() || text.size() > width || !std::ranges::all_of(text, host::is_digit)) {
    return std::nullopt;
  }
  // Leading zeros stay: 42 gets three characters of padding, 0042 only one.
  return host::pad_left(text, width);
}

std::string CO_DATE(const host::DateTime& date, host::DateOrder order) {
  const std::string day = host::pad_left(std::to_string(date.day), 2, '0');
  const std::string month = host::pad_left(std::to_string(date.month), 2, '0');
  const std::string year = host::pad_left(std::to_string(date.year), 4, '0');
  switch (order) {
    case host::DateOrder::month_day_year:
      return month + '/' + day + '/' + year;
    case host::DateOrder::day_month_year:
      return day + '/' + month + '/' + year;
    case host::DateOrder::year_month_day:
      return year + '/' + month + '/' + day;
  }
  // An order outside the three gets ten dashes, as wide as a date.
  return "----------";
}

}  // namespace support
