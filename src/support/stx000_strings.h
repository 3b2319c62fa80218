#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Texts with blanks in them. Positions count from 1.
namespace support {

inline constexpr std::string_view blanks = "\t\n\r ";

/// The first position from `start` on that holds no blank; 0 when there is none.
std::size_t ST_SKIPSET(std::string_view text, std::size_t start);

/// The first position from `start` on that holds a blank; the length plus 1 when there is none.
std::size_t ST_FINDSET(std::string_view text, std::size_t start);

enum class Trim { leading, trailing, both };
std::string ST_TRIM(std::string_view text, Trim mode);

std::string ST_BLANKSTOUNDERSCORES(std::string text);

/// Cut or filled with blanks to exactly the width.
std::string fit(std::string_view text, int width);

/// The text as it is where there is room; otherwise cut, with `more_symbol` in the last place.
std::string cut_with_mark(std::string_view text, int room);

/// The number that the whole text spells in decimal, if it lies between the bounds.
std::optional<std::int64_t> whole_number(std::string_view text, std::int64_t lowest,
                                         std::int64_t highest);

/// In capitals, without leading zeros.
std::string hexadecimal(std::uint16_t value);

}  // namespace support
