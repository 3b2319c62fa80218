#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace host {

class Heartbeat;
class KeyDecoder;
class Screen;
struct KeyboardState;

/// A key as the BIOS delivers it. Special keys have the character 0; Ctrl-Break, where it
/// arrives as a key, has 0 for both.
struct Key {
  std::uint8_t character = 0;
  std::uint8_t scan_code = 0;
  bool operator==(const Key&) const = default;
};

/// The key that types the character on a US keyboard.
Key key_of(char character);

namespace keys {
inline constexpr Key escape{27, 1};
inline constexpr Key backspace{8, 14};
inline constexpr Key ctrl_backspace{127, 14};
inline constexpr Key tab{9, 15};
inline constexpr Key shift_tab{0, 15};
inline constexpr Key enter{13, 28};
inline constexpr Key home{0, 71};
inline constexpr Key up{0, 72};
inline constexpr Key page_up{0, 73};
inline constexpr Key left{0, 75};
inline constexpr Key right{0, 77};
inline constexpr Key end{0, 79};
inline constexpr Key down{0, 80};
inline constexpr Key page_down{0, 81};
inline constexpr Key insert{0, 82};
inline constexpr Key del{0, 83};
inline constexpr Key ctrl_left{0, 115};
inline constexpr Key ctrl_right{0, 116};

/// F1 to F10.
constexpr Key function(int n) { return {0, static_cast<std::uint8_t>(58 + n)}; }
}  // namespace keys

/// The keys of the terminal, or of a script on standard input. Every wait first brings the screen
/// up to date. A terminal that hangs up ends the program with `exit_input_ended`.
class Keyboard {
 public:
  Keyboard(KeyboardState& state, KeyDecoder& decoder, Heartbeat& heartbeat, Screen& screen)
      : state_(state), decoder_(decoder), heartbeat_(heartbeat), screen_(screen) {}

  /// Waits for a key that decides something. At the end of the input the program ends with
  /// `exit_input_ended`.
  Key wait_for_decision();

  /// Waits for a key that only acknowledges a message. At the end of the input there is none,
  /// and the caller goes on.
  std::optional<Key> wait_for_acknowledgement();

  /// The DOS line input: echoes at the cursor, takes Backspace and ends with Enter. At the end
  /// of the input there is no line.
  std::optional<std::string> read_line();

  /// Whether a typed key is waiting. The keys of a script never are: only a wait takes them.
  bool key_waiting();

  /// Takes the waiting key, if there is one.
  std::optional<Key> poll();

  /// Puts a key into the type-ahead buffer, where it is waiting; a full buffer drops it.
  void store(Key key);

  bool insert_on() const;

  /// Ctrl-Break ends the program unless it has a handler. The handler runs at the program's next
  /// key, file or port service, before that service has done anything, and may throw
  /// `ProgramExit`.
  void on_break(std::function<void()> handler);

  /// Lets Ctrl-Break arrive as a key instead.
  void take_break_as_key();

 private:
  void take_in(Key key);
  Key take_stored();

  KeyboardState& state_;
  KeyDecoder& decoder_;
  Heartbeat& heartbeat_;
  Screen& screen_;
};

}  // namespace host
