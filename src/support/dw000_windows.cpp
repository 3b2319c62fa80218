/*
 * Opens framed windows over the screen and puts back what was under them. Each window is a record
 * in far memory, reached by its address: DW_OPEN stores the frame and the covered cells in it, and
 * DW_CLOSE draws those cells again. The other drawing methods read the frame through open_frame
 * and do nothing for a nil or closed window. Overlapping windows have to be closed in the reverse
 * order of opening, since the later one has saved parts of the earlier.
 */
#include "support/dw000_windows.h"

#include <algorithm>
#include <array>

#include "support/stx000_strings.h"

namespace support {
namespace {

/// Keeps the cursor from flickering over the cells that are being written.
class HiddenCursor {
 public:
  // A guard made while the cursor is already hidden does nothing at its end either, so nested
  // guards don't show it too early.
  explicit HiddenCursor(Screen& screen) : screen_(screen), was_visible_(screen.cursor_visible()) {
    if (was_visible_) screen_.DS_HIDECURSOR();
  }
  HiddenCursor(const HiddenCursor&) = delete;
  HiddenCursor& operator=(const HiddenCursor&) = delete;
  ~HiddenCursor() {
    if (was_visible_) screen_.DS_SHOWCURSOR();
  }

 private:
  Screen& screen_;
  bool was_visible_;
};

/// Another program may have written anything into a frame.
host::Rectangle visible_part(host::Rectangle area) {
  // The top may end one past the last row, so that a window wholly below the screen gives an empty
  // loop: on 25 rows, 30 to 35 becomes 25 to 24. The left side works likewise.
  return {std::clamp(area.top, 0, host::screen_rows),
          std::clamp(area.left, 0, host::screen_columns),
          std::clamp(area.bottom, 0, host::screen_rows - 1),
          std::clamp(area.right, 0, host::screen_columns - 1)};
}

host::Rectangle interior(Frame frame) {
  return visible_part({frame.top + 1, frame.left + 1, frame.bottom - 1, frame.right - 1});
}

/// Calls the visitor with each position under the window and the cell that is saved for it.
void for_each_cell(PickWindow& window, auto visit) {
  // A Frame lists bottom, left, top, right, but a Rectangle top, left, bottom, right, hence the
  // reordering in the next line.
  const auto [bottom, left, top, right] = window.frame;
  const host::Rectangle area = visible_part({top, left, bottom, right});
  for (int row = area.top; row <= area.bottom; ++row) {
    auto& cells = window.cells.at(static_cast<std::size_t>(row));
    for (int column = area.left; column <= area.right; ++column) {
      visit(Position{row, column}, cells.at(static_cast<std::size_t>(column)));
    }
  }
}

/// What an empty window with a double line around it has at the position.
char window_character(Frame frame, Position at) {
  constexpr std::array<std::string_view, 3> picture{"\xC9\xCD\xBB", "\xBA \xBA", "\xC8\xCD\xBC"};
  const auto third = [](int place, int first, int last) -> std::size_t {
    if (place == first) return 0;
    return place == last ? 2 : 1;
  };
  // Example: with top 2, bottom 6, left 10 and right 20, the cell at row 2, column 20 gives
  // picture[0][2], the upper right corner. The whole frame counts, not its visible part, so a
  // window cut by the screen's edge has no line there.
  return picture[third(at.row, frame.top, frame.bottom)][third(at.column, frame.left, frame.right)];
}

}  // namespace

host::FarAddress Windows::DW_NEW() {
  const host::FarAddress window = blocks_.allocate(PickWindow::size).value_or(nil);
  write_pick_window(blocks_, window, {});
  return window;
}

void Windows::DW_FREE(host::FarAddress& window) {
  // Only gives back the memory. The covered cells are lost with it, so an open window needs
  // DW_CLOSE first.
  if (window != nil) blocks_.release(window);
  window = nil;
}

void Windows::DW_OPEN(host::FarAddress window, Frame frame, Attribute attribute) {
  if (window == nil) return;
  const HiddenCursor hidden(screen_);
  PickWindow record = read_pick_window(blocks_, window);
  record.frame = frame;
  for_each_cell(record, [&](Position at, host::Cell& saved) {
    // Each cell is read before it is overwritten. Opening a window that is still open would save
    // its own picture in place of what it covers.
    saved = screen_.DS_READCELL(at);
    screen_.DS_WRITESTRING(at, attribute, std::string(1, window_character(frame, at)));
  });
  write_pick_window(blocks_, window, record);
}

void Windows::DW_CLOSE(host::FarAddress window) {
  if (!open_frame(window)) return;
  const HiddenCursor hidden(screen_);
  PickWindow record = read_pick_window(blocks_, window);
  for_each_cell(record, [&](Position at, const host::Cell& saved) {
    screen_.DS_WRITESTRING(at, saved.attribute, {&saved.character, 1});
  });
  // Marked closed only after the loop, which needs the real frame. A second DW_CLOSE then stops at
  // the first test.
  record.frame.bottom = PickWindow::not_open;
  write_pick_window(blocks_, window, record);
}

void Windows::DW_CLEAR(host::FarAddress window, Attribute attribute) {
  if (const auto frame = open_frame(window)) screen_.DS_CLEARWINDOW(interior(*frame), attribute);
}

void Windows::DW_WRITE(host::FarAddress window, Position at, Attribute attribute,
                       std::string_view text) {
  const auto frame = open_frame(window);
  // Positions count from the border, so row 1, column 1 is the first cell inside it.
  if (!frame || at.row < 1 || at.column < 1 || text.empty()) return;
  const int last_column = interior(*frame).right;
  const int column = frame->left + at.column;
  const Position start{frame->top + at.row, std::min(column, last_column)};
  if (start.row >= frame->bottom || !on_screen(start)) return;
  // The room is measured from the requested column: with left 10, right 20 and column 5, the text
  // starts at 15 and has 19 - 15 + 1 = 5 cells.
  screen_.DS_WRITESTRING(start, attribute, cut_with_mark(text, last_column - column + 1));
}

void Windows::DW_SCROLL(host::FarAddress window, Scroll direction, Attribute attribute) {
  if (const auto frame = open_frame(window)) {
    screen_.DS_SCROLLWINDOW(direction, interior(*frame), attribute);
  }
}

Frame Windows::DW_GETRECT(host::FarAddress window) const {
  return window == nil ? Frame{-1, -1, -1, -1} : read_pick_window(blocks_, window).frame;
}

std::optional<Frame> Windows::open_frame(host::FarAddress window) const {
  const Frame frame = DW_GETRECT(window);
  // Covers both cases, as DW_GETRECT answers nil with a frame of -1 throughout.
  if (frame.bottom < 0) return std::nullopt;
  return frame;
}

}  // namespace support
