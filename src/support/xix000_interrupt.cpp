/*
 * Carries out video, keyboard and DOS interrupts on the host's screen and keyboard. `IN_INTERRUPT`
 * passes a copy of the registers to the handler for the number, and the returned registers hold
 * the results; unknown functions leave them unchanged. A break recorded by the handler from
 * `set_break_vector` is delivered later, by the console input of `dos`.
 */
#include "support/xix000_interrupt.h"

#include "support/key_set.h"

namespace support {

Registers Bios::IN_INTERRUPT(Interrupt number, Registers registers) {
  switch (number) {
    case Interrupt::video:
      return video(registers);
    case Interrupt::keyboard:
      return keyboard(registers);
    case Interrupt::dos:
      return dos(registers);
  }
  return registers;
}

Registers Bios::video(Registers registers) {
  // The names are bound by position, so they must stand in the order of the members of
  // `Registers`. They are references: assigning to one changes the result.
  auto& [al, ah, bl, bh, cl, ch, dl, dh] = registers;
  switch (ah) {
    case video_function::set_mode:
      screen_.set_mode(al);
      break;
    case video_function::get_mode:
      al = static_cast<std::uint8_t>(screen_.mode());
      break;
    case video_function::set_cursor_shape:
      screen_.set_cursor_shape({ch, cl});
      break;
    case video_function::set_cursor:
      screen_.move_cursor({dh, dl});
      break;
    case video_function::get_cursor:
      dh = static_cast<std::uint8_t>(screen_.cursor().row);
      dl = static_cast<std::uint8_t>(screen_.cursor().column);
      break;
    case video_function::scroll_up:
    case video_function::scroll_down:
      // A count of 0 clears the whole window. Scrolling down is scrolling up by a negative count,
      // so 3 lines down are passed as -3.
      if (al == 0) {
        screen_.clear({ch, cl, dh, dl}, bh);
      } else {
        screen_.scroll_up({ch, cl, dh, dl}, ah == video_function::scroll_up ? al : -al, bh);
      }
      break;
    case video_function::read_cell:
      al = static_cast<std::uint8_t>(screen_.cell(screen_.cursor()).character);
      ah = screen_.cell(screen_.cursor()).attribute;
      break;
    case video_function::write_cell:
      screen_.put(screen_.cursor(), {static_cast<char>(al), bl});
      break;
    default:
      break;
  }
  return registers;
}

Registers Bios::keyboard(Registers registers) {
  const auto deliver = [&](host::Key key) {
    registers.al = key.character;
    registers.ah = key.scan_code;
  };
  switch (registers.ah) {
    case keyboard_function::read:
      deliver(keyboard_.wait_for_decision());
      break;
    case keyboard_function::acknowledge:
      // When the wait yields no key, the caller gets character 0 with `no_key` as the scan code.
      deliver(keyboard_.wait_for_acknowledgement().value_or(host::Key{0, no_key}));
      break;
    case keyboard_function::status:
      registers.al = keyboard_.key_waiting() ? 1 : 0;
      break;
    case keyboard_function::shift_state:
      registers.al = keyboard_.insert_on() ? insert_flag : 0;
      break;
    default:
      break;
  }
  return registers;
}

Registers Bios::dos(Registers registers) {
  const bool direct = registers.ah == dos_function::direct_console;
  // With direct console access this one value of `dl` asks for input; any other is a character to
  // write.
  if (direct && registers.dl == console_input) {
    // Pending breaks come before waiting keys, one for each call.
    if (breaks_pending_ > 0) {
      --breaks_pending_;
      return {.al = key::ctrl_break};
    }
    const auto key = keyboard_.poll();
    // Input never waits: `no_key` in `ah` reports that there was nothing to read.
    return key ? Registers{.al = key->character} : Registers{.ah = no_key};
  }
  if (direct || registers.ah == dos_function::standard_output) {
    const auto character = static_cast<char>(registers.dl);
    screen_.print({&character, 1});
  }
  return registers;
}

Bios::~Bios() {
  // The break handler refers to this object and must not outlive it. A keyboard on which this
  // object set no handler is left alone.
  if (break_vector_set_) keyboard_.on_break({});
}

void Bios::set_break_vector(void (*handler)()) {
  break_vector_set_ = true;
  keyboard_.on_break([this, handler] {
    keyboard_.store({});
    // The break is counted before the handler runs, so a handler that reads the console already
    // receives it. The handler is called without a test and must not be null.
    ++breaks_pending_;
    handler();
  });
}

void Bios::print(std::string_view text) {
  for (const char character : text) {
    // Standard output has no input value, so every character is written, even the one that
    // `direct_console` would take as a request for a key.
    IN_INTERRUPT(Interrupt::dos,
                 {.ah = dos_function::standard_output, .dl = static_cast<std::uint8_t>(character)});
  }
}

}  // namespace support
