#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "host/code_page.h"
#include "host/internal/display.h"
#include "host/internal/shared_area.h"
#include "host/internal/terminfo.h"

namespace host {
namespace {

using Contents = TerminalState::Contents;

/// The BIOS counts blue, green, red from the lowest bit; terminals count red, green, blue.
std::size_t ansi_colour(unsigned bios) {
  return (bios & 0b1010U) | (bios & 1U) << 2 | (bios >> 2 & 1U);
}

/// Every screen is usable from 80 × 24, as the view slides by a row.
constexpr int fewest_rows = screen_rows - 1;
constexpr Attribute notice_colours = 0x4F;
constexpr Attribute plain_colours = 0x07;

bool shows_text(Cell cell) {
  return cell.character != ' ' && cell.character != '\0' &&
         cell.attribute >> 4 != (cell.attribute & 0x0F);
}

/// Sends the terminal the cells that differ from what it shows. That knowledge is shared between
/// parent and child, so neither has to clear the terminal when it takes over from the other.
class TerminalDisplay final : public Display {
 public:
  TerminalDisplay(int descriptor, Terminfo info, SharedState& state)
      : descriptor_(descriptor),
        info_(std::move(info)),
        screen_(state.screen),
        terminal_(state.terminal) {
    for (std::size_t row = 0; row < farewells_.size(); ++row) {
      farewells_.at(row) = info_.plain + info_.move_to(static_cast<int>(row), 0) + "\r\n" +
                           info_.clear_to_screen_end + info_.show_cursor;
    }
  }

  void paint() override {
    output_.clear();
    if (screen_.used) {
      choose_view();
      paint_cells();
      place_cursor();
    }
    if (terminal_.bells != screen_.bells) output_ += info_.beep;
    terminal_.bells = screen_.bells;
    write_output(descriptor_, output_);
  }

  void leave() override {
    if (terminal_.contents == Contents::foreign) return;
    terminal_.contents = Contents::foreign;
    write_output(descriptor_, farewells_[static_cast<std::size_t>(terminal_.last_text_row)]);
  }

 private:
  bool has_text(int row) const {
    for (int column = 0; column < screen_columns; ++column) {
      if (shows_text(screen_.cells[{row, column}])) return true;
    }
    return false;
  }

  int visible_rows() const { return std::min(terminal_.rows, screen_rows); }
  int visible_columns() const { return std::min(terminal_.columns, screen_columns); }

  bool too_small() const {
    return terminal_.rows < fewest_rows || terminal_.columns < screen_columns;
  }

  /// The terminal's row that says that it is too small, in the place of the screen's; -1 while it
  /// is large enough.
  int notice_row() const { return too_small() ? visible_rows() - 1 : -1; }

  /// The longest of the notices that fits, then blanks.
  void choose_notice() {
    const std::string size =
        std::to_string(terminal_.columns) + " x " + std::to_string(terminal_.rows);
    const auto fits = [&](const std::string& text) {
      return static_cast<int>(text.size()) <= visible_columns();
    };
    notice_ = " The workbench needs a terminal of 80 x 24 or more; this one has " + size + ". ";
    if (!fits(notice_)) notice_ = " The workbench needs 80 x 24; this terminal has " + size + ". ";
    if (!fits(notice_)) notice_ = " Needs 80 x 24, has " + size + ' ';
    if (!fits(notice_)) notice_ = " Needs 80 x 24 ";
  }

  Cell cell_to_show(Position at) const {
    if (at.row != notice_row()) return screen_.cells[{at.row + terminal_.first_row, at.column}];
    const auto column = static_cast<std::size_t>(at.column);
    if (column >= notice_.size()) return {' ', plain_colours};
    return {notice_[column], notice_colours};
  }

  void choose_view() {
    winsize size{};
    ioctl(descriptor_, TIOCGWINSZ, &size);
    const int rows = size.ws_row > 0 ? size.ws_row : screen_rows;
    const int columns = size.ws_col > 0 ? size.ws_col : screen_columns;
    if (rows != terminal_.rows || columns != terminal_.columns) {
      terminal_.contents = Contents::foreign;
    }
    terminal_.rows = rows;
    terminal_.columns = columns;

    choose_notice();
    const int screen_rows_shown = too_small() ? std::max(visible_rows() - 1, 1) : visible_rows();
    const int first_row = has_text(screen_rows - 1) ? screen_rows - screen_rows_shown : 0;
    if (first_row != terminal_.first_row && terminal_.contents == Contents::known) {
      terminal_.contents = Contents::doubtful;
    }
    terminal_.first_row = first_row;
    // The notice goes with the rest when the shell's prompt comes.
    int last = screen_rows_shown - 1;
    while (last > 0 && !has_text(first_row + last)) --last;
    terminal_.last_text_row = last;
  }

  void paint_cells() {
    const bool all = terminal_.contents != Contents::known;
    if (terminal_.contents == Contents::foreign) output_ += info_.plain + info_.clear_all;
    terminal_.contents = Contents::known;

    std::optional<Attribute> pen;
    std::optional<Position> next;
    for (int row = 0; row < visible_rows(); ++row) {
      for (int column = 0; column < visible_columns(); ++column) {
        const Position at{row, column};
        const Cell cell = cell_to_show(at);
        if (!all && terminal_.shown[at] == cell) continue;
        if (info_.last_cell_scrolls && at == Position{terminal_.rows - 1, terminal_.columns - 1}) {
          continue;
        }
        if (!next) output_ += info_.hide_cursor;
        if (next != at) output_ += info_.move_to(row, column);
        if (pen != cell.attribute) output_ += colours(cell.attribute);
        output_ += shows_text(cell) ? to_utf8({&cell.character, 1}) : " ";
        terminal_.shown[at] = cell;
        pen = cell.attribute;
        next = Position{row, column + 1};
      }
    }
    if (next) output_ += info_.plain;
    if (next) terminal_.cursor_visible = false;
  }

  void place_cursor() {
    const Position at{screen_.cursor.row - terminal_.first_row, screen_.cursor.column};
    const bool in_view = at.row >= 0 && at.row < visible_rows() && at.row != notice_row() &&
                         at.column >= 0 && at.column < visible_columns();
    const bool visible = in_view && screen_.cursor_shape.visible();
    if (in_view && (!output_.empty() || at != terminal_.cursor)) {
      output_ += info_.move_to(at.row, at.column);
      terminal_.cursor = at;
    }
    if (visible != terminal_.cursor_visible) {
      output_ += visible ? info_.show_cursor : info_.hide_cursor;
    }
    terminal_.cursor_visible = visible;
  }

  std::string colours(Attribute attribute) const {
    const std::size_t foreground = ansi_colour(attribute & 0x0FU);
    const std::size_t background = ansi_colour(attribute >> 4);
    std::string sequence = info_.plain;
    if (info_.colours < 16 && foreground >= 8) sequence += info_.bold;
    if (info_.colours == 0)
      return background % 8 > foreground % 8 ? sequence + info_.reverse : sequence;
    return sequence + info_.foreground.at(foreground % info_.colours) +
           info_.background.at(background % info_.colours);
  }

  int descriptor_;
  Terminfo info_;
  const ScreenState& screen_;
  TerminalState& terminal_;
  /// For each row, what puts the shell's prompt below it: made ahead for the signal handlers.
  std::array<std::string, screen_rows> farewells_;
  std::string output_;
  std::string notice_;
};

}  // namespace

std::unique_ptr<Display> open_terminal_display(int descriptor, SharedState& state) {
  if (isatty(descriptor) == 0) return nullptr;
  auto info = Terminfo::load(descriptor);
  if (!info) return nullptr;
  return std::make_unique<TerminalDisplay>(descriptor, std::move(*info), state);
}

}  // namespace host
