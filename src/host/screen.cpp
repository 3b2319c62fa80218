/*
 * Carries out screen operations on cells, cursor and mode in the shared state, without drawing
 * anything itself. Writing, printing and clearing go through `put`, which ignores positions off
 * the screen and marks changed rows for the log. `scroll_up` copies cells directly instead, after
 * having the display log what is pending. `print` works at the shared cursor and scrolls once it
 * passes the last row.
 */
#include "host/screen.h"

#include <algorithm>
#include <cstdlib>

#include "host/internal/display.h"
#include "host/internal/shared_area.h"

namespace host {
namespace {

bool on_screen(Position at) {
  return at.row >= 0 && at.row < screen_rows && at.column >= 0 && at.column < screen_columns;
}

// An area wholly off the screen comes out with an edge past its opposite one, so loops over it do
// nothing.
Rectangle clipped(Rectangle area) {
  return {std::max(area.top, 0), std::max(area.left, 0), std::min(area.bottom, screen_rows - 1),
          std::min(area.right, screen_columns - 1)};
}

}  // namespace

Cell Screen::cell(Position at) const { return on_screen(at) ? state_.cells[at] : Cell{}; }

std::string Screen::row_text(int row) const {
  std::string text;
  for (int column = 0; column < screen_columns; ++column) text += cell({row, column}).character;
  return text;
}

void Screen::put(Position at, Cell cell) {
  if (!on_screen(at)) return;
  // Only a different character marks the row for the log; a change of colour alone does not.
  if (state_.cells[at].character != cell.character) state_.unlogged_rows |= row_bit(at.row);
  state_.cells[at] = cell;
  state_.used = true;
}

void Screen::write(Position at, Attribute attribute, std::string_view text) {
  for (const char character : text) {
    move_cursor(at);
    put(at, {character, attribute});
    // After row 24, column 79 comes row 0, column 0, without scrolling.
    if (++at.column >= screen_columns) at = {at.row + 1 < screen_rows ? at.row + 1 : 0, 0};
  }
}

void Screen::clear(Rectangle area, Attribute attribute) {
  area = clipped(area);
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column) {
      put({row, column}, {' ', attribute});
    }
  }
}

void Screen::scroll_up(Rectangle area, int lines, Attribute attribute) {
  area = clipped(area);
  // A shift by the screen's height already blanks any area, and the limit keeps `row + lines` from
  // overflowing.
  lines = std::clamp(lines, -screen_rows, screen_rows);
  // A log gets each line once: before it can scroll away, and not again for having moved.
  display_.log_changes();
  for (int step = 0; step <= area.bottom - area.top; ++step) {
    // The order ensures that a row is read before it is overwritten. For 1 line up, row 0 takes
    // row 1, then row 1 takes row 2; for 1 line down, it starts at the bottom, where row 24 takes
    // row 23.
    const int row = lines > 0 ? area.top + step : area.bottom - step;
    const int source = row + lines;
    const bool inside = source >= area.top && source <= area.bottom;
    for (int column = area.left; column <= area.right; ++column) {
      state_.cells[{row, column}] = inside ? state_.cells[{source, column}] : Cell{' ', attribute};
    }
  }
  state_.used = true;
}

void Screen::new_line() {
  // `move_cursor` stores any position, so the row may lie off the screen.
  const int row = std::clamp(state_.cursor.row, 0, screen_rows - 1);
  if (row == screen_rows - 1) scroll_up(whole_screen, 1, plain_attribute);
  move_cursor({std::min(row + 1, screen_rows - 1), 0});
}

void Screen::print(std::string_view text) {
  constexpr int tab_width = 8;
  Position& at = state_.cursor;
  for (const char character : text) {
    if (character == '\a') {
      bell();
    } else if (character == '\b') {
      // Moves only the cursor: the cell keeps its character, and column 0 is not left for the row
      // above.
      at.column = std::max(at.column - 1, 0);
    } else if (character == '\r') {
      at.column = 0;
    } else if (character == '\n') {
      new_line();
    } else {
      // Runs once for an ordinary character. A tab at column 5 blanks columns 5, 6 and 7; one at
      // column 79 blanks a single cell, and `new_line` then sets column 0, which ends the loop as
      // well.
      do {
        put(at, {character == '\t' ? ' ' : character, cell(at).attribute});
        if (++at.column >= screen_columns) new_line();
      } while (character == '\t' && at.column % tab_width != 0);
    }
  }
}

void Screen::bell() { ++state_.bells; }
unsigned Screen::bells_sounded() const { return state_.bells; }

Position Screen::cursor() const { return state_.cursor; }
void Screen::move_cursor(Position to) { state_.cursor = to; }
CursorShape Screen::cursor_shape() const { return state_.cursor_shape; }
void Screen::set_cursor_shape(CursorShape shape) { state_.cursor_shape = shape; }

int Screen::mode() const { return state_.mode; }

void Screen::set_mode(int mode) {
  state_.mode = mode;
  clear(whole_screen, plain_attribute);
  move_cursor({});
  set_cursor_shape({});
}

}  // namespace host
