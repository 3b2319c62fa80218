/*
 * Helps with text and with fixed records: case, trimming, padding, splitting, and little-endian
 * numbers or length-prefixed text at an offset. Trimming, `slice` and `words` return views into
 * the caller's text, which must outlive them; padding and `to_upper` return new strings. Numbers
 * in records are accessed with `at`, which throws `std::out_of_range` past the end.
 */
#include "host/strings.h"

#include <algorithm>
#include <limits>

namespace host {

std::string to_upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = to_upper(c);
  return upper;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  // Passing both ends makes the lengths count, so "AB" does not equal "ABC".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return to_upper(x) == to_upper(y); });
}

std::string_view trim_left(std::string_view text, std::string_view blanks) {
  // For text of blanks only, the search gives `npos`, which `slice` turns into an empty view.
  return slice(text, text.find_first_not_of(blanks));
}

std::string_view trim_right(std::string_view text, std::string_view blanks) {
  const auto last = text.find_last_not_of(blanks);
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string_view trim(std::string_view text, std::string_view blanks) {
  return trim_right(trim_left(text, blanks), blanks);
}

std::string_view slice(std::string_view text, std::size_t start, std::size_t count) {
  // `substr` throws when the start lies past the end; limiting it gives an empty view instead.
  return text.substr(std::min(start, text.size()), count);
}

std::string pad_left(std::string_view text, std::size_t width, char fill) {
  // The minimum keeps the unsigned subtraction from wrapping; text wider than `width` comes back
  // whole.
  std::string padded(width - std::min(width, text.size()), fill);
  padded += text;
  return padded;
}

std::string pad_right(std::string_view text, std::size_t width, char fill) {
  std::string padded(text);
  padded.resize(std::max(width, text.size()), fill);
  return padded;
}

std::vector<std::string_view> words(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> found;
  // Trimming before each word means that runs of separators give no empty words: "::a::b:" split
  // at ":" gives "a" and "b".
  for (text = trim_left(text, separators); !text.empty(); text = trim_left(text, separators)) {
    found.push_back(text.substr(0, text.find_first_of(separators)));
    text.remove_prefix(found.back().size());
  }
  return found;
}

std::int32_t leading_number(std::string_view text) {
  text = trim_left(text, " \t\n\v\f\r");
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  // A negative number may go one further, to -2147483648, while a positive one stops at
  // 2147483647.
  const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + negative;
  std::int64_t value = 0;
  for (const char c : text) {
    if (!is_digit(c)) break;
    // Limited after each digit, so the 64-bit value cannot overflow however long the number is.
    // Text without digits gives 0.
    value = std::min(value * 10 + (c - '0'), limit);
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::uint16_t get_u16(std::string_view record, std::size_t offset) {
  // Unsigned first, so that a byte such as 0xFF is not sign-extended. The bytes 34 12 give 0x1234.
  const auto low = static_cast<std::uint8_t>(record.at(offset));
  const auto high = static_cast<std::uint8_t>(record.at(offset + 1));
  return static_cast<std::uint16_t>(high << 8 | low);
}

std::uint32_t get_u32(std::string_view record, std::size_t offset) {
  // The low half comes first: 78 56 34 12 gives 0x12345678.
  return std::uint32_t{get_u16(record, offset + 2)} << 16 | get_u16(record, offset);
}

void put_u16(std::string& record, std::size_t offset, std::uint16_t value) {
  record.at(offset) = static_cast<char>(value);
  record.at(offset + 1) = static_cast<char>(value >> 8);
}

void put_u32(std::string& record, std::size_t offset, std::uint32_t value) {
  put_u16(record, offset, static_cast<std::uint16_t>(value));
  put_u16(record, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

std::string get_counted_text(std::string_view record, std::size_t offset, std::size_t capacity) {
  const std::size_t length = static_cast<std::uint8_t>(record.at(offset));
  // The length byte may claim more than the field holds, so `capacity` limits it.
  return std::string(record.substr(offset + 1, std::min(length, capacity)));
}

void put_counted_text(std::string& record, std::size_t offset, std::size_t capacity,
                      std::string_view text) {
  text = text.substr(0, capacity);
  // The capacity must be at most 255 for the length to fit its byte. Bytes of the field after a
  // shorter text keep their old contents.
  record.at(offset) = static_cast<char>(text.size());
  record.replace(offset + 1, text.size(), text);
}

}  // namespace host
