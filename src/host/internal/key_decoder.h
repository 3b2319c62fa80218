#pragma once

#include <optional>
#include <string>

#include "host/keyboard.h"

namespace host {

struct KeyboardState;

/// Turns the bytes of standard input into keys. It reads one byte at a time and keeps what it read
/// ahead in the shared state, so that the keys a program does not use are left for the next one.
class KeyDecoder {
 public:
  KeyDecoder(int descriptor, KeyboardState& state);

  int descriptor() const { return descriptor_; }
  bool is_terminal() const { return terminal_; }
  bool ended() const { return ended_; }

  /// Whether `next_key` has something to read, be it the end of the input.
  bool has_bytes() const;

  /// Reads one key; none at the end of the input and for bytes that stand for no key.
  std::optional<Key> next_key();

  /// Returns what was read ahead to a script file, for the program that reads it next.
  void give_back();

 private:
  std::optional<char> next_byte(int timeout_milliseconds);
  void unread(const std::string& bytes);
  std::optional<Key> after_escape();
  std::optional<Key> after_utf8_lead(char lead);
  Key erase_key(char byte) const;

  int descriptor_;
  KeyboardState& state_;
  bool terminal_;
  bool ended_ = false;
};

}  // namespace host
