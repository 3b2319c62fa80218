#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "host/screen.h"

namespace console {

/// The row of prompts, status lines and catastrophic errors.
inline constexpr int message_row = 22;

/// Each display page has a cursor of its own. Only the first is ever shown, so of what is written
/// on the others nothing remains but that cursor.
inline constexpr std::size_t page_count = 4;
inline constexpr std::size_t active_page = 0;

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
                       std::string_view text, std::size_t page = active_page);

  /// Scrolls the active page down by `lines`, or up where they are negative; 0 blanks the area.
  void scroll_window(host::Rectangle area, host::Attribute attribute, int lines);

  host::Position get_cursor(std::size_t page = active_page) const;
  void set_cursor(host::Position to, std::size_t page = active_page);

 private:
  host::Screen& screen_;
  host::CursorShape saved_shape_;
  std::array<host::Position, page_count> unseen_cursors_;
};

}  // namespace console
