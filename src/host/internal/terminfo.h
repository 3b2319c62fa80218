#pragma once

#include <array>
#include <optional>
#include <string>

namespace host {

/// The control sequences of the user's terminal; one that it lacks is empty.
struct Terminfo {
  std::string clear_all, clear_to_screen_end;
  std::string plain, bold, reverse;
  std::string hide_cursor, show_cursor, beep;
  /// By ANSI colour number; as many as the terminal has, which is 0, 8 or 16.
  std::array<std::string, 16> foreground, background;
  std::size_t colours = 0;
  /// Whether writing the bottom right cell would scroll the terminal.
  bool last_cell_scrolls = false;
  std::string place_cursor;

  std::string move_to(int row, int column) const;

  /// None for a terminal that cannot place its cursor. One that the system does not know is taken
  /// for an xterm.
  static std::optional<Terminfo> load(int descriptor);
};

}  // namespace host
