/*
 * Drives the text screen through BIOS video interrupts. Cells are read and written at the cursor,
 * so the methods place it first and those that must not disturb it put it back. Clearing and
 * scrolling go through one private scroll call. cursor_ remembers shape, visibility, one saved
 * position and the mode, and DS_SAVESCREEN copies it along with all the cells so that
 * DS_RESTORESCREEN can bring both back. DS_INIT sets the mode and cursor shape that the rest
 * builds on.
 */
#include "support/dsx000_screen.h"

#include <new>
#include <utility>

#include "support/run_time.h"

namespace support {
namespace {

constexpr int last_row = host::screen_rows - 1;
constexpr int last_column = host::screen_columns - 1;

constexpr int colour_40_mode = 1;
constexpr int black_and_white_mode = 2;
constexpr int colour_mode = 3;
constexpr int monochrome_mode = 7;

constexpr int no_memory_error = 5001;

constexpr std::uint8_t byte(int value) { return static_cast<std::uint8_t>(value); }

// The next cell in reading order; the last cell of the screen is followed by row 0, column 0.
Position after(Position at) {
  if (at.column < last_column) return {at.row, at.column + 1};
  return {at.row < last_row ? at.row + 1 : 0, 0};
}

}  // namespace

void Screen::DS_SETCURSOR(Position at) {
  bios_.IN_INTERRUPT(Interrupt::video,
                     {.ah = video_function::set_cursor, .dl = byte(at.column), .dh = byte(at.row)});
}

Position Screen::DS_GETCURSOR() {
  const Registers answer = bios_.IN_INTERRUPT(Interrupt::video, {.ah = video_function::get_cursor});
  return {answer.dh, answer.dl};
}

void Screen::DS_CLEARSCREEN(Attribute attribute) { DS_CLEARWINDOW(host::whole_screen, attribute); }

void Screen::DS_CLEARWINDOW(host::Rectangle area, Attribute attribute) {
  // To the BIOS, a scroll by 0 lines means blanking the whole area.
  scroll(Scroll::up, 0, area, attribute);
}

void Screen::DS_PAINT(Position at, int count, Attribute attribute) {
  // DS_READCELL leaves the cursor on the cell, which is where put then writes. A count of 0 or
  // less paints nothing.
  for (; count > 0; --count, at = after(at)) put({DS_READCELL(at).character, attribute});
}

host::Cell Screen::DS_READCELL(Position at) {
  DS_SETCURSOR(at);
  const Registers answer = bios_.IN_INTERRUPT(Interrupt::video, {.ah = video_function::read_cell});
  return {static_cast<char>(answer.al), answer.ah};
}

void Screen::DS_WRITESTRING(Position at, Attribute attribute, std::string_view text) {
  for (const char character : text) {
    DS_SETCURSOR(at);
    put({character, attribute});
    at = after(at);
  }
}

void Screen::DS_WRITEROW(int row, std::span<const host::Cell, host::screen_columns> cells) {
  const Position before = DS_GETCURSOR();
  int column = 0;
  for (const host::Cell cell : cells) {
    DS_SETCURSOR({row, column++});
    put(cell);
  }
  DS_SETCURSOR(before);
}

void Screen::DS_WRITECHAR(Position at, Attribute attribute, char character) {
  if (at.row >= 0 && at.column >= 0) DS_SETCURSOR(at);
  // Reading at the cursor's own position leaves it in place for put.
  if (attribute == same_attribute) attribute = DS_READCELL(DS_GETCURSOR()).attribute;
  put({character, attribute});
}

void Screen::DS_BEEP() {
  bios_.IN_INTERRUPT(Interrupt::dos, {.ah = dos_function::direct_console, .dl = '\a'});
}

int Screen::DS_GETMODE() {
  return bios_.IN_INTERRUPT(Interrupt::video, {.ah = video_function::get_mode}).al;
}

void Screen::DS_SETMODE(int mode) {
  bios_.IN_INTERRUPT(Interrupt::video, {.al = byte(mode), .ah = video_function::set_mode});
  cursor_.mode = mode;
}

void Screen::DS_SETCURSORSIZE(int start_line, int end_line) {
  // The last scan line of a character cell: 13 in monochrome mode, 7 in the others. An end line
  // beyond it gives a cursor on the bottom two lines, so 11 to 12 in mode 3 becomes 6 to 7.
  const int largest = DS_GETMODE() == monochrome_mode ? 13 : 7;
  cursor_.shape = end_line > largest ? host::CursorShape{largest - 1, largest}
                                     : host::CursorShape{start_line, end_line};
  set_shape(cursor_.shape);
}

void Screen::DS_HIDECURSOR() {
  // Bit 5 of the start line turns the cursor off. The shape goes straight to set_shape, so
  // cursor_.shape still holds the one that DS_SHOWCURSOR needs.
  constexpr host::CursorShape hidden{0x20, 0};
  set_shape(hidden);
  cursor_.visible = false;
}

void Screen::DS_SHOWCURSOR() {
  // Goes through the size check again, so the remembered shape is fitted to the mode in force now.
  DS_SETCURSORSIZE(cursor_.shape.start, cursor_.shape.end);
  cursor_.visible = true;
}

void Screen::DS_SAVECURSOR() { cursor_.saved = DS_GETCURSOR(); }
void Screen::DS_RESTORECURSOR() { DS_SETCURSOR(cursor_.saved); }

void Screen::DS_CLEARROW(int row, Attribute attribute) {
  DS_CLEARWINDOW({row, 0, row, last_column}, attribute);
}

void Screen::DS_CLEAREOL(Attribute attribute) {
  const auto [row, column] = DS_GETCURSOR();
  DS_CLEARWINDOW({row, column, row, last_column}, attribute);
}

void Screen::DS_CLEAREOS(Attribute attribute) {
  DS_CLEAREOL(attribute);
  const int row = DS_GETCURSOR().row;
  // On the last row nothing lies below, and the area would have its top under its bottom.
  if (row < last_row) DS_CLEARWINDOW({row + 1, 0, last_row, last_column}, attribute);
}

void Screen::DS_SCROLLUP(Attribute attribute) {
  DS_SCROLLWINDOW(Scroll::up, host::whole_screen, attribute);
}

void Screen::DS_SCROLLDOWN(Attribute attribute) {
  DS_SCROLLWINDOW(Scroll::down, host::whole_screen, attribute);
}

void Screen::DS_SCROLLWINDOW(Scroll direction, host::Rectangle area, Attribute attribute) {
  scroll(direction, 1, area, attribute);
}

void Screen::DS_SAVESCREEN() {
  // Copied before the next two calls change cursor_, so the copy holds the earlier visibility and
  // the position that the program itself had saved.
  saved_cursor_ = cursor_;
  DS_SAVECURSOR();
  DS_HIDECURSOR();
  try {
    // Room is made before the first cell is read, so running out of memory stops the program here.
    saved_cells_.resize(std::size_t{host::screen_rows} * host::screen_columns);
  } catch (const std::bad_alloc&) {
    run_time_error_stop(bios_, "No memory left to save screen", no_memory_error);
  }
  Position at;
  for (host::Cell& cell : saved_cells_) {
    cell = DS_READCELL(at);
    at = after(at);
  }
  DS_CLEARSCREEN(DS_GETATTR(entry::plain));
}

void Screen::DS_RESTORESCREEN() {
  if (saved_cells_.empty()) return;
  Position at;
  // Takes the cells out of the member, so a second restore finds it empty and returns at once.
  for (const host::Cell cell : std::exchange(saved_cells_, {})) {
    DS_WRITECHAR(at, cell.attribute, cell.character);
    at = after(at);
  }
  // Must come before cursor_ is replaced: the position is in the current state, not in
  // saved_cursor_. A DS_SAVECURSOR between save and restore therefore changes where the cursor
  // ends up.
  DS_RESTORECURSOR();
  cursor_ = saved_cursor_;
  if (cursor_.visible) DS_SHOWCURSOR();
}

void Screen::DS_INIT() {
  cursor_ = {};
  cursor_.mode = DS_GETMODE();
  const bool monochrome = cursor_.mode == monochrome_mode;
  const bool colour = cursor_.mode == colour_40_mode || cursor_.mode == colour_mode;
  // Modes 1 and 3 become 3, monochrome stays as it is, and any other mode becomes 2.
  if (!monochrome) DS_SETMODE(colour ? colour_mode : black_and_white_mode);
  const int end_line = monochrome ? 12 : 7;
  // Follows the mode change because the size check asks the BIOS for the current mode.
  DS_SETCURSORSIZE(end_line - 1, end_line);
}

Attribute Screen::DS_GETATTR(int entry) const {
  if (entry < 0 || entry >= entry::count) return host::plain_attribute;
  return attributes_[static_cast<std::size_t>(entry)];
}

void Screen::DS_SETATTR(Attribute attribute, int entry) {
  // Unlike DS_GETATTR, throws std::out_of_range for an entry outside the table; a negative one
  // turns into a huge index and throws too.
  attributes_.at(static_cast<std::size_t>(entry)) = attribute;
}

void Screen::put(host::Cell cell) {
  // Writes one cell at the cursor and does not move it, so callers step through the positions
  // themselves.
  bios_.IN_INTERRUPT(Interrupt::video, {.al = static_cast<std::uint8_t>(cell.character),
                                        .ah = video_function::write_cell,
                                        .bl = cell.attribute,
                                        .cl = 1});
}

void Screen::scroll(Scroll direction, int lines, host::Rectangle area, Attribute attribute) {
  const auto function =
      direction == Scroll::up ? video_function::scroll_up : video_function::scroll_down;
  // Coordinates are cut to a byte, so -1 would arrive as 255; areas have to be within the screen
  // before they get here.
  bios_.IN_INTERRUPT(Interrupt::video, {.al = byte(lines),
                                        .ah = function,
                                        .bh = attribute,
                                        .cl = byte(area.left),
                                        .ch = byte(area.top),
                                        .dl = byte(area.right),
                                        .dh = byte(area.bottom)});
}

void Screen::set_shape(host::CursorShape shape) {
  bios_.IN_INTERRUPT(
      Interrupt::video,
      {.ah = video_function::set_cursor_shape, .cl = byte(shape.end), .ch = byte(shape.start)});
}

}  // namespace support
