/*
 * Reads keys through BIOS and DOS interrupts and makes one-byte codes of them. Waiting and
 * acknowledging share the same two private routines and differ only in the BIOS function they
 * pass, which decides whether the answer may be that there is no key. The last code and the Insert
 * state are kept for the callers to ask about.
 */
#include "support/kbx000_keyboard.h"

namespace support {
namespace {

constexpr int extended_key_base = 120;

/// The Ctrl-Break handler: the program goes on.
void KA_IRET() {}

KeyCode code_of(host::Key key) {
  // An extended key has the character 0; F1 with scan code 59 becomes 59 + 120 = 179.
  if (key.character != 0) return key.character;
  return static_cast<KeyCode>(key.scan_code + extended_key_base);
}

}  // namespace

void Keyboard::KA_BREAKOFF() { bios_.set_break_vector(KA_IRET); }

bool Keyboard::KA_KEYREADY() {
  return bios_.IN_INTERRUPT(Interrupt::keyboard, {.ah = keyboard_function::status}).al != 0;
}

std::optional<char> Keyboard::KA_CONSOLEIN() {
  const Registers answer =
      bios_.IN_INTERRUPT(Interrupt::dos, {.ah = dos_function::direct_console, .dl = console_input});
  if (answer.ah == no_key) return std::nullopt;
  return static_cast<char>(answer.al);
}

// value() throws on an empty answer, so this function number must always bring a key.
host::Key Keyboard::KB_READKEY() { return read(keyboard_function::read).value(); }

std::uint8_t Keyboard::KB_SHIFTSTATE() {
  return bios_.IN_INTERRUPT(Interrupt::keyboard, {.ah = keyboard_function::shift_state}).al;
}

KeyCode Keyboard::KB_GETKEY(const KeySet& allowed) {
  return read_allowed(keyboard_function::read, allowed).value();
}

std::optional<KeyCode> Keyboard::acknowledge(const KeySet& allowed) {
  return read_allowed(keyboard_function::acknowledge, allowed);
}

void Keyboard::acknowledge_any_key() { read(keyboard_function::acknowledge); }

std::optional<host::Key> Keyboard::read(std::uint8_t function) {
  const Registers answer = bios_.IN_INTERRUPT(Interrupt::keyboard, {.ah = function});
  if (answer.ah == no_key) return std::nullopt;
  // Both bytes 0 is how Ctrl-Break shows itself; no_key has been dealt with before.
  if (answer.al != 0 || answer.ah != 0) return host::Key{answer.al, answer.ah};
  KA_CONSOLEIN();  // takes DOS's copy of the Ctrl-Break
  return host::Key{key::ctrl_break, 0};
}

std::optional<KeyCode> Keyboard::read_allowed(std::uint8_t function, const KeySet& allowed) {
  while (const auto key = read(function)) {
    inserting_ = (KB_SHIFTSTATE() & insert_flag) != 0;
    last_key_ = code_of(*key);
    // The change to capitals comes before the test, so while it is on the allowed set needs
    // capitals: 'a', 97, is looked up as 65.
    if (upper_case_ && characters::lower_case.contains(last_key_)) last_key_ -= 'a' - 'A';
    if (allowed.contains(last_key_)) return last_key_;
    screen_.DS_BEEP();
  }
  return std::nullopt;
}

}  // namespace support
