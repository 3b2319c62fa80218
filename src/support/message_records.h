#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/screen.h"

/// The records of MSFILE.BL; docs/formats/messages.md has their bytes.
namespace support {

inline constexpr std::size_t message_record_size = 52;
inline constexpr int message_count = 900;
inline constexpr std::size_t index_records = 82;
inline constexpr std::size_t actions_per_record = 4;
inline constexpr std::size_t record_text_capacity = 40;

/// The records of one message, counted from 1; none when the last comes before the first.
struct RecordRange {
  int first = 1;
  int last = 0;
};

/// Message n is element n - 1.
using MessageIndex = std::array<RecordRange, message_count>;

enum class ActionCode : std::uint8_t {
  clear_window,
  clear_row,
  clear_rest_of_row,
  clear_rest_of_screen,
  clear_screen,
  bell,
  show_cursor,
  hide_cursor,
  move_cursor,
  save_cursor,
  restore_cursor,
  clear_hint,
  option_data,
};

struct ScreenAction {
  ActionCode code{};
  std::array<int, 4> parameters{};
  /// Of the AttributeTable.
  int entry = 0;
};

using ActionRecord = std::vector<ScreenAction>;

struct TextRecord {
  host::Position at;
  int entry = 0;
  std::string text;
};

using MessageRecord = std::variant<ActionRecord, TextRecord>;

std::string encode_index(const MessageIndex& index);
/// The bytes are those of all index records.
MessageIndex decode_index(std::string_view bytes);

std::string encode_record(const MessageRecord& record);
/// None for a record of an unknown kind. A count or a length is cut to what the record can hold.
std::optional<MessageRecord> decode_record(std::string_view bytes);

}  // namespace support
