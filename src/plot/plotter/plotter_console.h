#pragma once

#include <string_view>

#include "plot/console.h"

namespace plot::plotter {

/// PICPLOT's screen. Its clean-up runs after a fatal error and when the user aborts.
class PlotterConsole final : public Console {
 public:
  explicit PlotterConsole(host::Machine& machine);

  void show_initialising();
  void show_progress_box(std::string_view picture_path);
  void show_page(int page, int page_count);
  void show_plotting();
  void warn_of_arc();

  /// These two return on Enter; Esc is a fatal error.
  void ask_for_new_form();
  void ask_to_retry();

  /// After Enter the program ends with `exit_fatal_error`.
  [[noreturn]] void fatal_error(std::string_view message, std::string_view detail = "");

 private:
  void show_resumption() override;
  void show_status(std::string_view text);
};

}  // namespace plot::plotter
