/*
 * Writes lines into windows on the screen and scrolls a window when it is full. Opening a window
 * records its area and colours and must come before its first message; each line then takes the
 * row that `make_room` frees, and the cursor is left at the start of the row below. That cursor
 * position lets a later program carry on in the same window.
 */
#include "console/message_windows.h"

#include <algorithm>
#include <utility>

#include "host/strings.h"

namespace console {
namespace {

constexpr std::size_t longest_line = 79;

std::size_t width(host::Rectangle area) {
  // Both edge columns count: 3 to 75 is 73. The least result is 1, so cutting a text always makes
  // progress.
  return static_cast<std::size_t>(std::max(area.right - area.left, 0)) + 1;
}

}  // namespace

void MessageWindows::open_message_window(host::Rectangle area, std::size_t window,
                                         host::Attribute attribute) {
  cells_.hide_cursor();
  const host::Attribute warning_attribute = parameters_.colour(Colour::alert);
  const host::Position cursor = cells_.get_cursor(window);
  const bool goes_on =
      cursor.column == area.left && cursor.row >= area.top && cursor.row <= area.bottom;
  if (!goes_on) cells_.scroll_window(area, attribute, 0);
  windows_.at(window) = {window, area, attribute, warning_attribute,
                         goes_on ? cursor.row : area.top};
}

void MessageWindows::open_progress_window() {
  open_message_window(progress_area, progress_window, parameters_.colour(Colour::window));
}

void MessageWindows::window_message(std::size_t window, std::string_view text, LineMode mode) {
  if (mode == LineMode::status) {
    status_.show(text);
    return;
  }
  if (mode < LineMode::warning || mode > LineMode::paged) return;
  MessageWindow& target = windows_.at(window);
  // A text of 79 characters stays whole even in a narrower window; one of 80 in a window 73 wide
  // becomes 73 and 7.
  const std::size_t line_size = text.size() > longest_line ? width(target.area) : longest_line;
  do {
    write_line(target, text.substr(0, line_size), mode);
    text = host::slice(text, line_size);
  } while (!text.empty());
}

void MessageWindows::write_line(MessageWindow& window, std::string_view text, LineMode mode) {
  const host::Position at = make_room(window, mode != LineMode::plain);
  if (mode == LineMode::two_colours) {
    write_pieces(window, at, text);
  } else {
    const bool warning = mode == LineMode::warning;
    cells_.write_string_at(at, warning ? window.warning_attribute : window.attribute, text.size(),
                           text, window.page);
  }
  cells_.set_cursor({window.current_row, window.area.left}, window.page);
}

void MessageWindows::write_pieces(const MessageWindow& window, host::Position at,
                                  std::string_view text) {
  host::Attribute attribute = window.attribute;
  host::Attribute other = parameters_.colour(Colour::emphasis);
  for (const std::string_view piece : host::words(text, "\n")) {
    cells_.write_string_at(at, attribute, piece.size(), piece, window.page);
    at.column += static_cast<int>(piece.size());
    // On a screen of 80 columns, 15 characters from column 70 end at 85, so the next piece starts
    // at column 5 one row down.
    if (at.column >= host::screen_columns) at = {at.row + 1, at.column - host::screen_columns};
    std::swap(attribute, other);
  }
}

/// Frees the row for the next line and tells where it starts.
host::Position MessageWindows::make_room(MessageWindow& window, bool pausing) {
  if (window.current_row < window.area.bottom) {
    ++window.current_row;
  } else {
    // The last row holds the cursor, not text, so rows 6 to 20 make 14 lines. At least 1, as the
    // remainder below needs a divisor.
    const int height = std::max(window.area.bottom - window.area.top, 1);
    // Zero scrolled lines means that the window has just filled up, so the first pause comes
    // before a line is lost.
    if (pausing && window.scrolled_lines % height == 0) pause(window);
    cells_.scroll_window(window.area, window.attribute, -1);
    ++window.scrolled_lines;
  }
  return {window.current_row - 1, window.area.left};
}

void MessageWindows::pause(const MessageWindow& window) {
  constexpr std::string_view prompt = "Press any key to continue";
  const host::Position at{window.area.bottom, window.area.left};
  cells_.write_string_at(at, window.attribute, prompt.size(), prompt, window.page);
  acknowledgements_.wait_for_key();
  // Cleared before the scroll, or the prompt would move up among the lines.
  cells_.write_string_at(at, window.attribute, width(window.area) - 1, "", window.page);
}

}  // namespace console
