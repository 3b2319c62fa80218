/*
 * Shows messages from the message file by carrying out their records on the screen. MS_OPEN reads
 * the index once and keeps the file open; MS_SHOW then fetches a message's records at each call,
 * and std::visit leads each decoded record to the overload of show for its kind. MS_ASK shows a
 * message and waits for an answer letter, whose allowed count an action leaves in option_data_.
 */
#include "support/msx000_messages.h"

#include <algorithm>

#include "host/strings.h"
#include "support/run_time.h"

namespace support {
namespace {

constexpr int missing_file_error = 5000;
constexpr host::Rectangle hint_area{23, 0, 23, 37};

/// As much of the range as lies behind the index and inside the file.
std::string read_records(host::File& file, RecordRange range) {
  // A range of 83 to 85 skips 82 records and reads 3. The empty range 1 to 0 yields nothing, since
  // its end does not lie behind the index.
  const int skipped = std::max<int>(range.first - 1, index_records);
  if (range.last <= skipped) return "";
  if (failed(file.seek(skipped * std::int64_t{message_record_size}))) return "";
  auto bytes = file.read(static_cast<std::size_t>(range.last - skipped) * message_record_size);
  return bytes ? std::move(*bytes) : "";
}

}  // namespace

void Messages::MS_INIT() {
  file_.reset();
  option_data_ = {};
}

void Messages::MS_OPEN(std::string_view program_directory) {
  constexpr std::size_t index_size = index_records * message_record_size;
  auto file = disk_.open(std::string(program_directory) + "\\MSFILE.BL");
  const auto bytes = file ? file->read(index_size) : file.error();
  // A file shorter than its index counts as missing, since decode_index needs all of it.
  if (!bytes || bytes->size() < index_size) {
    run_time_error_stop(bios_, "Message file missing", missing_file_error);
  }
  index_ = decode_index(*bytes);
  file_ = std::move(*file);
}

void Messages::MS_SHOW(int number) {
  if (!file_ || number < 1 || number > message_count) return;
  const std::string bytes = read_records(*file_, index_[static_cast<std::size_t>(number - 1)]);
  // If the file ends within a record, that last part is not shown. A record of an unknown kind is
  // passed over and the next one follows.
  for (std::string_view rest = bytes; rest.size() >= message_record_size;
       rest.remove_prefix(message_record_size)) {
    if (const auto record = decode_record(rest)) {
      std::visit([this](const auto& contents) { show(contents); }, *record);
    }
  }
}

KeyCode Messages::MS_ASK(int number) {
  screen_.DS_HIDECURSOR();
  MS_SHOW(number);
  // Read after MS_SHOW, because the message itself can set it. With 3 letters the keys are A to C,
  // a to c and Esc, and a letter comes back in upper case.
  const int letters = option_data_.parameters.back();
  const KeyCode answer =
      keyboard_.KB_GETKEY(KeySet{key::escape} | KeySet::range('A', 'A' + letters - 1) |
                          KeySet::range('a', 'a' + letters - 1));
  screen_.DS_SHOWCURSOR();
  return static_cast<KeyCode>(host::to_upper(static_cast<char>(answer)));
}

void Messages::show(const ActionRecord& actions) {
  for (const ScreenAction& action : actions) carry_out(action);
}

void Messages::show(const TextRecord& record) {
  if (!on_screen(record.at)) return;
  screen_.DS_WRITESTRING(record.at, screen_.DS_GETATTR(record.entry), record.text);
}

void Messages::carry_out(const ScreenAction& action) {
  const auto [row, column, bottom, right] = action.parameters;
  const Attribute attribute = screen_.DS_GETATTR(action.entry);
  // Tells whether the cursor was moved, because the two clears that use it start at the cursor and
  // must not run from its old place.
  const auto move_cursor = [&, at = Position{row, column}] {
    if (on_screen(at)) screen_.DS_SETCURSOR(at);
    return on_screen(at);
  };
  // A code from the file that matches no case has no effect.
  switch (action.code) {
    case ActionCode::clear_window:
      if (on_screen({row, column}) && on_screen({bottom, right})) {
        screen_.DS_CLEARWINDOW({row, column, bottom, right}, attribute);
      }
      break;
    case ActionCode::clear_row:
      if (on_screen({row, 0})) screen_.DS_CLEARROW(row, attribute);
      break;
    case ActionCode::clear_rest_of_row:
      if (move_cursor()) screen_.DS_CLEAREOL(attribute);
      break;
    case ActionCode::clear_rest_of_screen:
      if (move_cursor()) screen_.DS_CLEAREOS(attribute);
      break;
    case ActionCode::clear_screen:
      return screen_.DS_CLEARSCREEN(attribute);
    case ActionCode::bell:
      return screen_.DS_BEEP();
    case ActionCode::show_cursor:
      return screen_.DS_SHOWCURSOR();
    case ActionCode::hide_cursor:
      return screen_.DS_HIDECURSOR();
    case ActionCode::move_cursor:
      move_cursor();
      break;
    case ActionCode::save_cursor:
      return screen_.DS_SAVECURSOR();
    case ActionCode::restore_cursor:
      return screen_.DS_RESTORECURSOR();
    case ActionCode::clear_hint:
      return screen_.DS_CLEARWINDOW(hint_area, attribute);
    case ActionCode::option_data:
      // Stays in force until another such action or MS_INIT replaces it.
      option_data_ = action;
      break;
  }
}

}  // namespace support
