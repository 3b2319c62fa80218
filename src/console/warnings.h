#pragma once

#include <string_view>

#include "console/cells.h"
#include "console/message_windows.h"
#include "console/parameters.h"
#include "host/holds.h"
#include "host/keyboard.h"
#include "host/port.h"

namespace console {

/// The exit code of a program that the user left with Esc at the warning prompt.
inline constexpr int exit_cancelled = 9;

/// Warnings go to the printer or to the progress window, as the user chose.
class Warnings {
 public:
  Warnings(host::Keyboard& keyboard, host::Port& printer, Cells& cells, Parameters& parameters,
           MessageWindows& windows)
      : keyboard_(keyboard),
        printer_(printer),
        cells_(cells),
        parameters_(parameters),
        windows_(windows) {}

  /// Asks on the message row. Esc ends the program with `exit_cancelled`.
  void choose_warning_destination();

  /// Once the printer has failed to take a warning, that one and all later ones go to the window.
  void show_warning(std::string_view text);

 private:
  enum class Destination { screen, printer };

  void draw_prompt(host::Attribute prompt_colour, host::Attribute choice_colour);
  bool accepts(host::Key key);
  bool print(std::string_view text);

  host::Keyboard& keyboard_;
  host::Port& printer_;
  /// From the first warning printed to the end of the run.
  host::Hold printer_hold_;
  Cells& cells_;
  Parameters& parameters_;
  MessageWindows& windows_;
  Destination warning_destination_ = Destination::printer;
};

}  // namespace console
