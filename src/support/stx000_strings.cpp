/*
 * Searches, trims, fits and converts short texts. `ST_SKIPSET` and `ST_FINDSET` work in turn to
 * walk through words: in "  AB C" the first gives 3, and the second, started there, gives 5, just
 * behind the word.
 */
#include "support/stx000_strings.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "host/strings.h"
#include "support/dsx000_screen.h"

namespace support {

namespace {

/// Where a search from `start` begins; position 0 stands before the first.
std::size_t index_of(std::size_t start) { return start == 0 ? 0 : start - 1; }

}  // namespace

std::size_t ST_SKIPSET(std::string_view text, std::size_t start) {
  const std::size_t index = text.find_first_not_of(blanks, index_of(start));
  return index == std::string_view::npos ? 0 : index + 1;
}

std::size_t ST_FINDSET(std::string_view text, std::size_t start) {
  // Without a blank the search gives `npos`, which the minimum turns into the length before 1 is
  // added.
  return std::min(text.find_first_of(blanks, index_of(start)), text.size()) + 1;
}

std::string ST_TRIM(std::string_view text, Trim mode) {
  if (mode != Trim::trailing) text = host::trim_left(text, blanks);
  if (mode != Trim::leading) text = host::trim_right(text, blanks);
  return std::string(text);
}

std::string ST_BLANKSTOUNDERSCORES(std::string text) {
  std::ranges::replace(text, ' ', '_');
  return text;
}

std::string fit(std::string_view text, int width) {
  std::string fitted(text);
  // A negative width counts as 0 and gives an empty text.
  fitted.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return fitted;
}

std::string cut_with_mark(std::string_view text, int room) {
  if (std::ssize(text) <= room) return std::string(text);
  // The room must be at least 1, as the mark is added in any case. "ABCDE" in a room of 4 keeps
  // "ABC" before the mark.
  return fit(text, room - 1) + more_symbol;
}

std::optional<std::int64_t> whole_number(std::string_view text, std::int64_t lowest,
                                         std::int64_t highest) {
  std::int64_t value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Refuses an empty text, "12A", a leading blank or plus sign, and a number too large for 64
  // bits. A minus sign is accepted.
  if (error != std::errc{} || stop != end || value < lowest || value > highest) return std::nullopt;
  return value;
}

std::string hexadecimal(std::uint16_t value) {
  std::array<char, 4> digits{};
  // Four digits hold any 16-bit value, so the conversion cannot run out of room.
  char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
  return host::to_upper(std::string_view(digits.data(), end));
}

}  // namespace support
