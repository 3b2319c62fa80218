#pragma once

#include <cstddef>

#include "host/keyboard.h"

namespace console {

/// The ways of waiting until the user has seen a message. All go on when a script's keys run out.
class Acknowledgements {
 public:
  explicit Acknowledgements(host::Keyboard& keyboard) : keyboard_(keyboard) {}

  void wait_for_key();
  void wait_for_enter();

  /// Takes one character of standard input. That arrives a line at a time, so the wait ends with
  /// Enter, and each character typed before it answers one later wait of this kind.
  void wait_for_character();

 private:
  host::Keyboard& keyboard_;
  std::size_t unread_characters_ = 0;
};

}  // namespace console
