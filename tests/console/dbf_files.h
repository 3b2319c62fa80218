#pragma once

#include <string>
#include <vector>

#include "host/strings.h"

/// dBASE III files laid out by hand, without the library that the tests are about.
namespace dbf_files {

/// Where the first record lies in a file of one field.
inline constexpr std::size_t header_length = 65;

/// A file of one character field, last changed on 1 January 1990. Each record begins with its
/// deletion flag.
inline std::string table(std::size_t field_length, const std::vector<std::string>& records) {
  std::string bytes = host::pad_right("\x03\x5A\x01\x01", header_length, '\0');
  host::put_u32(bytes, 4, static_cast<std::uint32_t>(records.size()));
  host::put_u16(bytes, 8, header_length);
  host::put_u16(bytes, 10, static_cast<std::uint16_t>(field_length + 1));
  bytes.replace(32, 4, "DATA");
  bytes[43] = 'C';
  bytes[48] = static_cast<char>(field_length);
  bytes[64] = '\r';
  for (const std::string& record : records) bytes += host::pad_right(record, field_length + 1);
  return bytes + '\x1A';
}

inline std::string request(const std::string& id, char replace, char flag = ' ') {
  return flag + std::string(16, 'x') + host::pad_right(id, 32) + std::string(72, 'x') + replace;
}

inline std::string requests(const std::vector<std::string>& records) { return table(123, records); }

/// The file without its date of last update.
inline std::string undated(std::string bytes) { return bytes.replace(1, 3, "YMD"); }

}  // namespace dbf_files
