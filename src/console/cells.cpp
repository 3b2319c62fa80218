#include "console/cells.h"

#include "host/strings.h"

namespace console {

void Cells::hide_cursor() {
  constexpr host::CursorShape hidden{20, 7};
  saved_shape_ = screen_.cursor_shape();
  screen_.set_cursor_shape(hidden);
}

void Cells::restore_cursor() { screen_.set_cursor_shape(saved_shape_); }

void Cells::write_string_at(host::Position at, host::Attribute attribute, std::size_t count,
                            std::string_view text, std::size_t page) {
  if (page == active_page) {
    text = text.substr(0, text.find('\0'));
    screen_.write(at, attribute, host::pad_right(text.substr(0, count), count));
  } else if (count > 0) {
    const int last = at.row * host::screen_columns + at.column + static_cast<int>(count) - 1;
    set_cursor({last / host::screen_columns % host::screen_rows, last % host::screen_columns},
               page);
  }
}

void Cells::scroll_window(host::Rectangle area, host::Attribute attribute, int lines) {
  if (lines == 0) {
    screen_.clear(area, attribute);
  } else {
    screen_.scroll_up(area, -lines, attribute);
  }
}

host::Position Cells::get_cursor(std::size_t page) const {
  return page == active_page ? screen_.cursor() : unseen_cursors_.at(page);
}

void Cells::set_cursor(host::Position to, std::size_t page) {
  if (page == active_page) {
    screen_.move_cursor(to);
  } else {
    unseen_cursors_.at(page) = to;
  }
}

}  // namespace console
