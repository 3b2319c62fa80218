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
                            std::string_view text) {
  text = text.substr(0, text.find('\0'));
  screen_.write(at, attribute, host::pad_right(text.substr(0, count), count));
}

void Cells::scroll_window(host::Rectangle area, host::Attribute attribute, int lines) {
  if (lines == 0) {
    screen_.clear(area, attribute);
  } else {
    screen_.scroll_up(area, -lines, attribute);
  }
}

}  // namespace console
