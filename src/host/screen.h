#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

class Display;
struct ScreenState;

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;

/// A BIOS text attribute: the background in the high four bits, the foreground in the low four.
using Attribute = std::uint8_t;
inline constexpr Attribute plain_attribute = 7;

struct Cell {
  char character = ' ';
  Attribute attribute = plain_attribute;
  bool operator==(const Cell&) const = default;
};

/// Rows and columns count from 0.
struct Position {
  int row = 0;
  int column = 0;
  bool operator==(const Position&) const = default;
};

/// All four edges belong to the rectangle.
struct Rectangle {
  int top, left, bottom, right;
};
inline constexpr Rectangle whole_screen{0, 0, screen_rows - 1, screen_columns - 1};

/// The cursor's scan lines. Bit 20h of the start line, or a start below the end, hides it.
struct CursorShape {
  int start = 6;
  int end = 7;
  bool visible() const { return (start & 0x20) == 0 && start <= end; }
  bool operator==(const CursorShape&) const = default;
};

/// The 80 x 25 text screen that a program shares with its parent and its children. It lives in
/// memory and reaches the user when the program waits, works for a while or ends. Whatever lies
/// outside it reads as a blank and takes no writes.
class Screen {
 public:
  Screen(ScreenState& state, Display& display) : state_(state), display_(display) {}

  Cell cell(Position at) const;
  std::string row_text(int row) const;

  /// Writes one cell and leaves the cursor where it is.
  void put(Position at, Cell cell);

  /// Writes a run of cells, on into the next row and from the last row into the first. The
  /// cursor is left on the last cell written.
  void write(Position at, Attribute attribute, std::string_view text);

  void clear(Rectangle area, Attribute attribute);

  /// Moves the area's contents up, or down for negative `lines`; blank rows come in.
  void scroll_up(Rectangle area, int lines, Attribute attribute);

  /// Standard output: text at the cursor in the colours that the cells have, scrolling at the
  /// bottom. It obeys BEL, backspace, tab and carriage return; '\n' starts a new line.
  void print(std::string_view text);

  void bell();
  unsigned bells_sounded() const;

  Position cursor() const;
  void move_cursor(Position to);
  CursorShape cursor_shape() const;
  void set_cursor_shape(CursorShape shape);

  /// The BIOS video mode, 3 at first. Setting it clears the screen and resets the cursor.
  int mode() const;
  void set_mode(int mode);

 private:
  void new_line();

  ScreenState& state_;
  Display& display_;
};

}  // namespace host
