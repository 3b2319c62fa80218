#pragma once

#include <optional>
#include <string_view>

#include "host/disk.h"
#include "support/dsx000_screen.h"
#include "support/kbx000_keyboard.h"
#include "support/message_records.h"

namespace support {

/// The messages that the library itself shows.
namespace message {
inline constexpr int name_prompt = 20;
inline constexpr int invalid_name = 30;
inline constexpr int not_a_number = 31;
inline constexpr int out_of_range = 32;
inline constexpr int field_required = 33;
inline constexpr int work_begins = 129;
inline constexpr int work_ends = 130;
}  // namespace message

/// MSFILE.BL: forms, help screens and error messages by number. Whatever is damaged in it is left
/// out.
class Messages {
 public:
  Messages(host::Disk& disk, Bios& bios, Screen& screen, Keyboard& keyboard)
      : disk_(disk), bios_(bios), screen_(screen), keyboard_(keyboard) {}

  /// No file, no messages and no option data.
  void MS_INIT();
  /// Stops the program when the file is missing or too short for its index.
  void MS_OPEN(std::string_view program_directory);
  void MS_SHOW(int number);
  /// Shows a message and gives one of the answer letters of its option data, in capitals, or Esc.
  KeyCode MS_ASK(int number);
  void MS_CLOSE() { file_.reset(); }

 private:
  void show(const ActionRecord& actions);
  void show(const TextRecord& record);
  void carry_out(const ScreenAction& action);

  host::Disk& disk_;
  Bios& bios_;
  Screen& screen_;
  Keyboard& keyboard_;
  std::optional<host::File> file_;
  MessageIndex index_{};
  ScreenAction option_data_;
};

}  // namespace support
