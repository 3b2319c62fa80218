/*
 * Prints each screen row marked as unlogged as one line of UTF-8 text, in order from the top, and
 * then clears the marks in the shared screen state.
 */
#include <string>

#include "host/code_page.h"
#include "host/internal/display.h"
#include "host/internal/shared_area.h"
#include "host/strings.h"

namespace host {
namespace {

class LogDisplay final : public Display {
 public:
  LogDisplay(int descriptor, ScreenState& screen) : descriptor_(descriptor), screen_(screen) {}

  void log_changes() override {
    std::string log;
    for (int row = 0; row < screen_rows; ++row) {
      if ((screen_.unlogged_rows & row_bit(row)) == 0) continue;
      std::string characters;
      for (int column = 0; column < screen_columns; ++column) {
        characters += screen_.cells[{row, column}].character;
      }
      const std::string text = to_utf8(characters);
      // Blank rows give no line at all, yet lose their mark below like the others.
      if (const auto line = trim_right(text); !line.empty()) log.append(line).append("\n");
    }
    screen_.unlogged_rows = 0;
    // All rows go out together, after the whole screen has been gone through.
    write_output(descriptor_, log);
  }

 private:
  int descriptor_;
  ScreenState& screen_;
};

}  // namespace

std::unique_ptr<Display> open_log_display(int descriptor, SharedState& state) {
  return std::make_unique<LogDisplay>(descriptor, state.screen);
}

}  // namespace host
