#pragma once

#include <optional>

#include "support/dsx000_screen.h"
#include "support/key_set.h"
#include "support/xix000_interrupt.h"

namespace support {

/// The dialogue programs' keys. KB_READKEY and KB_GETKEY wait for a decision, so the end of a
/// script ends the program there; the `acknowledge` routines go on instead.
class Keyboard {
 public:
  Keyboard(Bios& bios, Screen& screen) : bios_(bios), screen_(screen) {}

  /// From now on Ctrl-Break is only a key.
  void KA_BREAKOFF();
  bool KA_KEYREADY();
  /// The waiting character, if there is one.
  std::optional<char> KA_CONSOLEIN();

  /// Any key, as the BIOS has it; Ctrl-Break is the character 3.
  host::Key KB_READKEY();
  bool KB_KEYREADY() { return KA_KEYREADY(); }
  std::uint8_t KB_SHIFTSTATE();

  /// Waits for one of the allowed keys; every other sounds the bell.
  KeyCode KB_GETKEY(const KeySet& allowed);
  /// Whether the last key of KB_GETKEY, allowed or not, was Esc.
  bool KB_ESCAPED() const { return last_key_ == key::escape; }
  void KB_CLEARESC() { last_key_ = 0; }
  void KB_UPPERON() { upper_case_ = true; }
  void KB_UPPEROFF() { upper_case_ = false; }

  /// KB_GETKEY for a key that only acknowledges; none at the end of a script.
  std::optional<KeyCode> acknowledge(const KeySet& allowed);
  /// KB_READKEY likewise.
  void acknowledge_any_key();

  /// The Insert toggle as it stood at the last key.
  bool inserting() const { return inserting_; }

 private:
  std::optional<host::Key> read(std::uint8_t function);
  std::optional<KeyCode> read_allowed(std::uint8_t function, const KeySet& allowed);

  Bios& bios_;
  Screen& screen_;
  KeyCode last_key_ = 0;
  bool inserting_ = false;
  bool upper_case_ = false;
};

}  // namespace support
