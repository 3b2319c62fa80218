#include "console/warnings.h"

#include <string>

namespace console {

void Warnings::choose_warning_destination() {
  warning_destination_ = Destination::printer;
  const host::Attribute choice_colour = parameters_.colour(Colour::choice);
  const host::Attribute prompt_colour = parameters_.colour(Colour::prompt);
  do {
    draw_prompt(prompt_colour, choice_colour);
  } while (!accepts(keyboard_.wait_for_decision()));
  cells_.write_string_at({message_row, 0}, choice_colour, host::screen_columns - 1, "");
}

void Warnings::show_warning(std::string_view text) {
  if (warning_destination_ == Destination::printer && print(text)) return;
  warning_destination_ = Destination::screen;
  windows_.window_message(progress_window, text, LineMode::warning);
}

void Warnings::draw_prompt(host::Attribute prompt_colour, host::Attribute choice_colour) {
  const auto draw = [this](int column, host::Attribute colour, std::string_view text) {
    cells_.write_string_at({message_row, column}, colour, text.size(), text);
  };
  draw(0, prompt_colour, "Direct any WARNING messages to:");
  draw(35, choice_colour,
       warning_destination_ == Destination::screen ? " <Screen> " : " <Printer>");
  draw(50, prompt_colour, "Press SPACE to toggle choices");
}

/// Acts on a key at the prompt; true when that settles the choice.
bool Warnings::accepts(host::Key key) {
  using enum Destination;
  switch (key.character) {
    case ' ':
      warning_destination_ = warning_destination_ == screen ? printer : screen;
      return false;
    case 's':
      warning_destination_ = screen;
      return true;
    case 'p':
      warning_destination_ = printer;
      return true;
    case host::keys::escape.character:
      cells_.restore_cursor();
      throw host::ProgramExit{exit_cancelled};
    default:
      return key.character == host::keys::enter.character;
  }
}

/// The printer is kept from the first warning on, so a report that another program prints meanwhile
/// is not cut into; while one is at the printer, the warnings go to the window.
bool Warnings::print(std::string_view text) {
  if (!printer_hold_) {
    auto hold = printer_.hold();
    if (!hold) return false;
    printer_hold_ = *std::move(hold);
  }
  const bool printed =
      !failed(printer_.write(std::string(text) + "\r\n").error) && !failed(printer_.flush());
  if (!printed) printer_.discard();
  return printed;
}

}  // namespace console
