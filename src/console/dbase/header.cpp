#include "console/dbase/header.h"

#include <algorithm>
#include <optional>

#include "console/dbase/blocks.h"
#include "console/dbase/memory.h"
#include "host/clock.h"
#include "host/strings.h"

namespace dbase {
namespace {

constexpr char plain_version = '\x03';
constexpr char version_with_memos = '\x83';
constexpr std::size_t header_length_offset = 8;
constexpr std::size_t record_length_offset = 10;

/// The fixed part of the header is as long as a field descriptor.
constexpr std::size_t descriptor_size = 32;
constexpr std::size_t name_size = 10;
constexpr std::size_t type_offset = 11;
constexpr std::size_t length_offset = 16;
constexpr std::size_t decimal_count_offset = 17;
constexpr std::int64_t most_fields = 128;
constexpr char terminator = '\x0D';

std::uint8_t byte_at(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint8_t>(bytes.at(offset));
}

/// None where the descriptors have no end.
std::optional<std::int64_t> count_descriptors(std::string_view header) {
  for (std::size_t offset = descriptor_size; offset < header.size(); offset += descriptor_size) {
    if (header[offset] == terminator) return offset / descriptor_size - 1;
  }
  return std::nullopt;
}

DbfField decode_field(std::string_view descriptor) {
  const std::string_view name = descriptor.substr(0, name_size);
  return {std::string(name.substr(0, name.find('\0'))), descriptor.at(type_offset),
          byte_at(descriptor, length_offset), byte_at(descriptor, decimal_count_offset)};
}

std::int64_t record_length_of(const std::vector<DbfField>& fields) {
  std::int64_t length = sizeof active_flag;
  for (const DbfField& field : fields) length += field.length;
  return length;
}

Result<Header> decode_header(std::string_view bytes) {
  const auto descriptors = count_descriptors(bytes);
  if (!descriptors) return Status{Code::not_dbase, 208};
  const std::string_view date = bytes.substr(date_bytes.offset);
  Header header{{byte_at(date, 0), byte_at(date, 1), byte_at(date, 2)},
                dbf_get_long(bytes.substr(count_bytes.offset)),
                std::ssize(bytes),
                host::get_u16(bytes, record_length_offset),
                {}};
  const Status status = dbf_alloc_fields(std::min(*descriptors, most_fields), header);
  if (failed(status)) return status;
  for (DbfField& field : header.fields) {
    bytes.remove_prefix(descriptor_size);
    field = decode_field(bytes);
  }
  if (header.record_length != record_length_of(header.fields)) return Status{Code::not_dbase, 207};
  return header;
}

Result<std::string> read_start(host::File& file, std::int64_t count, int failure_point) {
  std::string bytes;
  if (!allocate(bytes, count)) return Status{Code::out_of_memory, 3301};
  if (failed(file.seek(0)) || dbf_read_block(file, bytes) != count) {
    return Status{Code::fundamental, failure_point};
  }
  return bytes;
}

}  // namespace

Status dbf_alloc_fields(std::int64_t count, Header& header) {
  return allocate(header.fields, count) ? Status{} : Status{Code::out_of_memory, 3401};
}

void dbf_free_fields(Header& header) { header.fields = std::vector<DbfField>(); }

Result<Header> read_header(host::File& file) {
  const auto start = read_start(file, record_length_offset, 204);
  if (!start) return start.status();
  const auto bytes = read_start(file, host::get_u16(*start, header_length_offset), 205);
  if (!bytes) return bytes.status();
  if (start->front() != plain_version && start->front() != version_with_memos) {
    return Status{Code::not_dbase, 206};
  }

  auto header = decode_header(*bytes);
  if (!header) return header;
  const auto size = file.size();
  if (!size || *size < header->records(header->record_count + 1, 0).offset) {
    return Status{Code::fundamental, 209};
  }
  return header;
}

std::string encode_header(const std::vector<DbfField>& fields, std::int64_t record_count,
                          Date date) {
  std::string bytes = plain_version + encode_date(date) + dbf_put_long(record_count);
  bytes.resize(descriptor_size);
  for (const DbfField& field : fields) {
    std::string descriptor = host::pad_right(field.name.substr(0, name_size), descriptor_size, 0);
    descriptor[type_offset] = field.type;
    descriptor[length_offset] = static_cast<char>(field.length);
    descriptor[decimal_count_offset] = static_cast<char>(field.decimal_count);
    bytes += descriptor;
  }
  bytes += terminator;
  host::put_u16(bytes, header_length_offset, static_cast<std::uint16_t>(bytes.size()));
  host::put_u16(bytes, record_length_offset, static_cast<std::uint16_t>(record_length_of(fields)));
  return bytes;
}

std::string encode_date(Date date) {
  return {static_cast<char>(date.years_since_1900), static_cast<char>(date.month),
          static_cast<char>(date.day)};
}

Date dbf_stamp_date() {
  const host::DateTime today = host::now();
  return {static_cast<std::uint8_t>(today.year - 1900), static_cast<std::uint8_t>(today.month),
          static_cast<std::uint8_t>(today.day)};
}

std::int64_t dbf_get_long(std::string_view bytes) { return host::get_u32(bytes, 0); }

std::string dbf_put_long(std::int64_t value) {
  std::string bytes(count_bytes.length, '\0');
  host::put_u32(bytes, 0, static_cast<std::uint32_t>(value));
  return bytes;
}

}  // namespace dbase
