#pragma once

#include <cstdint>
#include <string_view>

#include "host/keyboard.h"
#include "host/screen.h"

namespace support {

/// AX, BX, CX and DX, the low byte of each first. AH selects the function.
struct Registers {
  std::uint8_t al = 0, ah = 0;
  std::uint8_t bl = 0, bh = 0;
  std::uint8_t cl = 0, ch = 0;
  std::uint8_t dl = 0, dh = 0;
};

enum class Interrupt { video = 0x10, keyboard = 0x16, dos = 0x21 };

namespace video_function {
inline constexpr std::uint8_t set_mode = 0x00;
inline constexpr std::uint8_t set_cursor_shape = 0x01;
inline constexpr std::uint8_t set_cursor = 0x02;
inline constexpr std::uint8_t get_cursor = 0x03;
inline constexpr std::uint8_t scroll_up = 0x06;
inline constexpr std::uint8_t scroll_down = 0x07;
inline constexpr std::uint8_t read_cell = 0x08;
inline constexpr std::uint8_t write_cell = 0x09;
inline constexpr std::uint8_t get_mode = 0x0F;
}  // namespace video_function

namespace keyboard_function {
/// Waits for a decision: the character comes back in AL, the scan code in AH.
inline constexpr std::uint8_t read = 0x00;
/// AL is 1 when a key is waiting.
inline constexpr std::uint8_t status = 0x01;
inline constexpr std::uint8_t shift_state = 0x02;
/// Like `read`, for a key that only acknowledges: AH is `no_key` when the input has ended.
inline constexpr std::uint8_t acknowledge = 0x10;
}  // namespace keyboard_function

namespace dos_function {
inline constexpr std::uint8_t standard_output = 0x02;
/// Writes DL. With `console_input` there, it takes a waiting key into AL instead.
inline constexpr std::uint8_t direct_console = 0x06;
}  // namespace dos_function

inline constexpr std::uint8_t console_input = 0xFF;
inline constexpr std::uint8_t insert_flag = 0x80;
/// In AH after a read that found nothing.
inline constexpr std::uint8_t no_key = 0xFF;

/// The library's one door to the host's screen and keyboard.
class Bios {
 public:
  Bios(host::Screen& screen, host::Keyboard& keyboard) : screen_(screen), keyboard_(keyboard) {}
  Bios(const Bios&) = delete;
  Bios& operator=(const Bios&) = delete;
  /// Takes its break vector back, if it set one: the handler would outlive it.
  ~Bios();

  /// The registers as the service leaves them; an unknown function changes nothing.
  Registers IN_INTERRUPT(Interrupt number, Registers registers);

  /// Interrupt vector 23h. Ctrl-Break puts the key 0/0 into the buffer and calls the handler.
  void set_break_vector(void (*handler)());

  /// Standard output, which scrolls the screen.
  void print(std::string_view text);

 private:
  Registers video(Registers registers);
  Registers keyboard(Registers registers);
  Registers dos(Registers registers);

  host::Screen& screen_;
  host::Keyboard& keyboard_;
  /// DOS holds a Ctrl-C of its own for each Ctrl-Break, beside the BIOS's entry.
  int breaks_pending_ = 0;
  bool break_vector_set_ = false;
};

}  // namespace support
