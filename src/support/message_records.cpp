/*
 * Turns the message index and single message records into the bytes of the message file and back.
 * Each message record has the same fixed size, and its first byte tells actions from text:
 * encode_record picks the layout by the variant's alternative, decode_record by that byte. Both
 * directions take their places from the same offsets, so changing one of these changes the file
 * format for writer and reader alike.
 */
#include "support/message_records.h"

#include <algorithm>

#include "support/record_fields.h"

namespace support {
namespace {

constexpr std::uint8_t action_kind = 0;
constexpr std::uint8_t text_kind = 1;

constexpr std::size_t count_offset = 2;
constexpr std::size_t action_entry_offset = 10;
// Four actions of 12 bytes after a head of 4 fill the record exactly: the last starts at 4 + 12 *
// 3 = 40 and ends at 52.
constexpr std::size_t action_offset(std::size_t n) { return 4 + 12 * n; }
constexpr std::size_t parameter_offset(std::size_t n) { return 2 + 2 * n; }

constexpr std::size_t row_offset = 2;
constexpr std::size_t column_offset = 4;
constexpr std::size_t text_entry_offset = 6;
constexpr std::size_t text_offset = 8;

// Message 12 has n = 11, the first range of the second index record: 11 / 11 * 52 + 2 + 0 = 54. At
// 11 ranges a record, 900 messages need 82 records, the last one partly filled.
constexpr std::size_t range_offset(std::size_t n) {
  constexpr std::size_t per_record = 11;
  return n / per_record * message_record_size + 2 + 4 * (n % per_record);
}

// The caller keeps the list to actions_per_record; a fifth action would start at 52, past the
// record's end.
void encode(const ActionRecord& actions, std::string& bytes) {
  put_byte(bytes, 0, action_kind);
  put_byte(bytes, count_offset, static_cast<std::uint8_t>(actions.size()));
  for (std::size_t n = 0; n < actions.size(); ++n) {
    const std::size_t start = action_offset(n);
    put_byte(bytes, start, static_cast<std::uint8_t>(actions[n].code));
    for (std::size_t p = 0; p < actions[n].parameters.size(); ++p) {
      put_integer(bytes, start + parameter_offset(p), actions[n].parameters[p]);
    }
    put_integer(bytes, start + action_entry_offset, actions[n].entry);
  }
}

void encode(const TextRecord& record, std::string& bytes) {
  put_byte(bytes, 0, text_kind);
  put_integer(bytes, row_offset, record.at.row);
  put_integer(bytes, column_offset, record.at.column);
  put_integer(bytes, text_entry_offset, record.entry);
  host::put_counted_text(bytes, text_offset, record_text_capacity, record.text);
}

ActionRecord decode_actions(std::string_view bytes) {
  // The count is signed, and a negative one stands for none.
  const std::size_t count = get_byte(bytes, count_offset);
  ActionRecord actions(count > INT8_MAX ? 0 : std::min(count, actions_per_record));
  for (std::size_t n = 0; n < actions.size(); ++n) {
    const std::string_view item = bytes.substr(action_offset(n));
    actions[n].code = ActionCode{get_byte(item, 0)};
    for (std::size_t p = 0; p < actions[n].parameters.size(); ++p) {
      actions[n].parameters[p] = get_integer(item, parameter_offset(p));
    }
    actions[n].entry = get_integer(item, action_entry_offset);
  }
  return actions;
}

TextRecord decode_text(std::string_view bytes) {
  return {{get_integer(bytes, row_offset), get_integer(bytes, column_offset)},
          get_integer(bytes, text_entry_offset),
          host::get_counted_text(bytes, text_offset, record_text_capacity)};
}

}  // namespace

std::string encode_index(const MessageIndex& index) {
  std::string bytes(index_records * message_record_size, '\0');
  for (std::size_t n = 0; n < index.size(); ++n) {
    // A message that the source left out has the range 1 to 0, which is stored like any other and
    // reads back as no records.
    put_integer(bytes, range_offset(n), index[n].first);
    put_integer(bytes, range_offset(n) + 2, index[n].last);
  }
  return bytes;
}

MessageIndex decode_index(std::string_view bytes) {
  MessageIndex index;
  for (std::size_t n = 0; n < index.size(); ++n) {
    index[n] = {get_integer(bytes, range_offset(n)), get_integer(bytes, range_offset(n) + 2)};
  }
  return index;
}

std::string encode_record(const MessageRecord& record) {
  // The record has its full size from the start, so places that its contents do not use stay zero.
  std::string bytes(message_record_size, '\0');
  std::visit([&](const auto& contents) { encode(contents, bytes); }, record);
  return bytes;
}

std::optional<MessageRecord> decode_record(std::string_view bytes) {
  if (get_byte(bytes, 0) == action_kind) return decode_actions(bytes);
  if (get_byte(bytes, 0) == text_kind) return decode_text(bytes);
  return std::nullopt;
}

}  // namespace support
