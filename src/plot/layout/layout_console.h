#pragma once

#include <string>
#include <string_view>

#include "plot/console.h"

namespace plot::layout {

/// PLOTPREP's screen. Its clean-up runs only when the user aborts.
class LayoutConsole final : public Console {
 public:
  explicit LayoutConsole(host::Machine& machine) : Console(machine, host::screen_columns) {}

  void show_title_box(std::string_view picture_path);
  void show_status(std::string_view status_text);
  void show_page(int page, int page_count);

  /// Shows the message and, after Enter, the second line if there is one. The last Enter ends the
  /// program with `exit_fatal_error`.
  [[noreturn]] void fatal_error(std::string_view message, std::string_view second_line = "");

 private:
  void show_resumption() override;
  void put_text_at(int row, host::Attribute attribute, std::string_view centred_text);
  void show_message_line(std::string_view text);
  void hide_message_line(std::string_view text);

  std::string status_text_;
};

}  // namespace plot::layout
