#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/dbase/status.h"
#include "host/file.h"

namespace dbase {

/// Bytes of a file.
struct Region {
  std::int64_t offset;
  std::int64_t length;
};

/// The parts of the header that change after the file is made.
inline constexpr Region date_bytes{1, 3};
inline constexpr Region count_bytes{4, 4};

/// The first byte of a record. Every byte but `active_flag` reads as deleted.
inline constexpr char active_flag = ' ';
inline constexpr char deleted_flag = '*';
inline constexpr char end_of_file_byte = '\x1A';

struct DbfField {
  std::string name;
  char type = 'C';
  std::uint8_t length = 0;
  std::uint8_t decimal_count = 0;
};

struct Date {
  std::uint8_t years_since_1900 = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
};

struct Header {
  Date date;
  std::int64_t record_count = 0;
  std::int64_t header_length = 0;
  /// The deletion flag included.
  std::int64_t record_length = 0;
  std::vector<DbfField> fields;

  /// Where `count` records lie, the first of the file being number 1.
  Region records(std::int64_t first, std::int64_t count) const {
    return {header_length + (first - 1) * record_length, count * record_length};
  }
};

Status dbf_alloc_fields(std::int64_t count, Header& header);
void dbf_free_fields(Header& header);

/// Refuses a header that cannot be true, and a file that lacks records which its header counts.
Result<Header> read_header(host::File& file);

/// The header of a new file.
std::string encode_header(const std::vector<DbfField>& fields, std::int64_t record_count,
                          Date date);
std::string encode_date(Date date);

Date dbf_stamp_date();

/// The four bytes of a record count.
std::int64_t dbf_get_long(std::string_view bytes);
std::string dbf_put_long(std::int64_t value);

}  // namespace dbase
