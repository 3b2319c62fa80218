#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console/acknowledgements.h"
#include "console/cells.h"
#include "console/parameters.h"
#include "console/status_line.h"
#include "host/screen.h"

namespace console {

/// The window of the upload chain's progress lines, and where it lies.
inline constexpr std::size_t progress_window = 0;
inline constexpr host::Rectangle progress_area{6, 3, 20, 75};

/// Every mode but `plain` and `status` waits for a key whenever a window's worth has gone by.
enum class LineMode {
  warning = -2,
  /// The text goes to the program's status line instead of the window.
  status = -1,
  plain = 0,
  /// The pieces between newlines stand side by side, every second one emphasised.
  two_colours = 1,
  paged = 2,
};

/// Up to four scrolling text windows. The text fills all rows but the last, where the cursor waits.
/// A window's number is also the display page that it writes on.
class MessageWindows {
 public:
  MessageWindows(Cells& cells, Acknowledgements& acknowledgements, Parameters& parameters,
                 StatusLine& status)
      : cells_(cells),
        acknowledgements_(acknowledgements),
        parameters_(parameters),
        status_(status) {}

  /// Hides the cursor and clears the area, unless the cursor stands in its left column: then the
  /// window goes on below the lines that another program left there.
  void open_message_window(host::Rectangle area, std::size_t window, host::Attribute attribute);

  /// Opens the progress window in its own place and colour.
  void open_progress_window();

  /// A line is not clipped to the window; a text too long for the screen becomes several lines.
  void window_message(std::size_t window, std::string_view text, LineMode mode = LineMode::plain);

 private:
  struct MessageWindow {
    std::size_t page = 0;
    host::Rectangle area{};
    host::Attribute attribute = 0;
    host::Attribute warning_attribute = 0;
    int current_row = 0;
    int scrolled_lines = 0;
  };

  void write_line(MessageWindow& window, std::string_view text, LineMode mode);
  void write_pieces(const MessageWindow& window, host::Position at, std::string_view text);
  host::Position make_room(MessageWindow& window, bool pausing);
  void pause(const MessageWindow& window);

  Cells& cells_;
  Acknowledgements& acknowledgements_;
  Parameters& parameters_;
  StatusLine& status_;
  std::array<MessageWindow, page_count> windows_;
};

}  // namespace console
