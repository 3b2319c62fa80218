#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "host/screen.h"
#include "support/xix000_interrupt.h"

namespace support {

using host::Attribute;
using host::Position;

/// Entries of the AttributeTable.
namespace entry {
/// The background of a saved screen, and a listing on the screen.
inline constexpr int plain = 2;
inline constexpr int input = 3;
inline constexpr int notice = 4;
inline constexpr int emphasis = 5;
inline constexpr int prompt = 6;
inline constexpr int banner = 7;
inline constexpr int background = 10;
inline constexpr int count = 18;
}  // namespace entry

inline constexpr int message_row = 22;

/// Stands at the end of a text that was cut for lack of room.
inline constexpr char more_symbol = '\x10';

constexpr bool on_screen(Position at) {
  return at.row >= 0 && at.row < host::screen_rows && at.column >= 0 &&
         at.column < host::screen_columns;
}

enum class Scroll { up, down };

/// The dialogue programs' screen. Whatever writes or reads a cell moves the cursor there.
class Screen {
 public:
  /// For DS_WRITECHAR: the cursor's position, and the attribute that the cell has.
  static constexpr Position at_cursor{-1, -1};
  static constexpr Attribute same_attribute = 0;

  explicit Screen(Bios& bios) : bios_(bios) {}

  // Cells and texts (DSX000). A run goes on in the next row, and after the last in the first.
  void DS_SETCURSOR(Position at);
  Position DS_GETCURSOR();
  void DS_CLEARSCREEN(Attribute attribute);
  void DS_CLEARWINDOW(host::Rectangle area, Attribute attribute);
  void DS_PAINT(Position at, int count, Attribute attribute);
  host::Cell DS_READCELL(Position at);
  void DS_WRITESTRING(Position at, Attribute attribute, std::string_view text);
  /// Leaves the cursor where it was.
  void DS_WRITEROW(int row, std::span<const host::Cell, host::screen_columns> cells);
  void DS_WRITECHAR(Position at, Attribute attribute, char character);
  void DS_BEEP();

  // Video mode and cursor (DSX003).
  int DS_GETMODE();
  void DS_SETMODE(int mode);
  void DS_SETCURSORSIZE(int start_line, int end_line);
  void DS_HIDECURSOR();
  void DS_SHOWCURSOR();
  void DS_SAVECURSOR();
  void DS_RESTORECURSOR();
  bool cursor_visible() const { return cursor_.visible; }

  // Clearing and scrolling (DSX004).
  void DS_CLEARROW(int row, Attribute attribute);
  void DS_CLEAREOL(Attribute attribute);
  void DS_CLEAREOS(Attribute attribute);
  void DS_SCROLLUP(Attribute attribute);
  void DS_SCROLLDOWN(Attribute attribute);
  void DS_SCROLLWINDOW(Scroll direction, host::Rectangle area, Attribute attribute);

  // The saved screen (DSX006). There is one: a second save replaces it, and a restore without a
  // save does nothing.
  /// Leaves an empty screen without a cursor.
  void DS_SAVESCREEN();
  void DS_RESTORESCREEN();

  // Set-up and the AttributeTable (DSX999).
  /// Sets the video mode, which clears the screen.
  void DS_INIT();
  /// Light grey on black for an entry that does not exist.
  Attribute DS_GETATTR(int entry) const;
  void DS_SETATTR(Attribute attribute, int entry);

 private:
  struct CursorState {
    host::CursorShape shape;
    bool visible = true;
    Position saved;
    int mode = 3;
  };

  void put(host::Cell cell);
  void scroll(Scroll direction, int lines, host::Rectangle area, Attribute attribute);
  void set_shape(host::CursorShape shape);

  Bios& bios_;
  CursorState cursor_;
  std::array<Attribute, entry::count> attributes_{};
  std::vector<host::Cell> saved_cells_;
  CursorState saved_cursor_;
};

}  // namespace support
