#pragma once

#include <cstddef>
#include <string_view>

#include "host/screen.h"

namespace console {

/// The row of prompts, status lines and catastrophic errors.
inline constexpr int message_row = 22;

/// The lowest screen layer of the upload programs: cells, scrolling and the cursor.
class Cells {
 public:
  explicit Cells(host::Screen& screen) : screen_(screen) {}

  /// Remembers the shape that it finds, even a hidden one, for `restore_cursor`.
  void hide_cursor();
  void restore_cursor();

  /// Writes exactly `count` cells: the text is cut or filled with blanks. It runs on into the next
  /// row, and the cursor is left on the last cell.
  void write_string_at(host::Position at, host::Attribute attribute, std::size_t count,
                       std::string_view text);

  /// Scrolls down by `lines`, or up where they are negative; 0 blanks the area.
  void scroll_window(host::Rectangle area, host::Attribute attribute, int lines);

  host::Position get_cursor() const { return screen_.cursor(); }
  void set_cursor(host::Position to) { screen_.move_cursor(to); }

 private:
  host::Screen& screen_;
  host::CursorShape saved_shape_;
};

}  // namespace console
