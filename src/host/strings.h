#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Helpers for byte strings. Letters and digits are ASCII's, whatever the locale says.
namespace host {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_letter(char c) { return is_upper(c) || is_lower(c); }
constexpr char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

std::string to_upper(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);

std::string_view trim_left(std::string_view text, std::string_view blanks = " ");
std::string_view trim_right(std::string_view text, std::string_view blanks = " ");
std::string_view trim(std::string_view text, std::string_view blanks = " ");

/// Like `substr`, but empty where the start lies past the end.
std::string_view slice(std::string_view text, std::size_t start,
                       std::size_t count = std::string_view::npos);

/// Fill up to the width; a longer text stays whole.
std::string pad_left(std::string_view text, std::size_t width, char fill = ' ');
std::string pad_right(std::string_view text, std::size_t width, char fill = ' ');

/// The pieces between runs of separators; none of them is empty.
std::vector<std::string_view> words(std::string_view text, std::string_view separators = " ");

/// The decimal number at the start of the text, after white space and one sign. It is 0 without
/// digits and stops growing at the ends of the 32-bit range.
std::int32_t leading_number(std::string_view text);

/// Little-endian numbers inside a record. The bytes must lie within it.
std::uint16_t get_u16(std::string_view record, std::size_t offset);
std::uint32_t get_u32(std::string_view record, std::size_t offset);
void put_u16(std::string& record, std::size_t offset, std::uint16_t value);
void put_u32(std::string& record, std::size_t offset, std::uint32_t value);

/// A text inside a record: a length byte, then up to `capacity` characters. A longer text or
/// length is cut to the capacity, and the bytes behind the text are left alone.
std::string get_counted_text(std::string_view record, std::size_t offset, std::size_t capacity);
void put_counted_text(std::string& record, std::size_t offset, std::size_t capacity,
                      std::string_view text);

}  // namespace host
