#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/strings.h"

/// The fields of the library's byte layouts that `host/strings.h` does not know.
namespace support {

/// A signed little-endian number of 16 bits.
inline int get_integer(std::string_view record, std::size_t offset) {
  return static_cast<std::int16_t>(host::get_u16(record, offset));
}

inline void put_integer(std::string& record, std::size_t offset, int value) {
  host::put_u16(record, offset, static_cast<std::uint16_t>(value));
}

inline std::uint8_t get_byte(std::string_view record, std::size_t offset) {
  return static_cast<std::uint8_t>(record.at(offset));
}

inline void put_byte(std::string& record, std::size_t offset, std::uint8_t value) {
  record.at(offset) = static_cast<char>(value);
}

}  // namespace support
