#include "plot/plotter/plotter_console.h"

#include "host/code_page.h"
#include "plot/fields.h"

namespace plot::plotter {
namespace {

constexpr int message_width = 64;
constexpr int page_counter_column = 32;
constexpr int warning_row = 23;

int width_of(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

PlotterConsole::PlotterConsole(host::Machine& machine) : Console(machine, message_width) {}

void PlotterConsole::show_status(std::string_view text) {
  show_text(message_row, 0, attributes().normal, text);
}

void PlotterConsole::show_initialising() { show_status("G2 Initialising ..."); }
void PlotterConsole::show_plotting() { show_status("G2 Plotting .. "); }
void PlotterConsole::show_resumption() { show_status("G2 Continuing ."); }

void PlotterConsole::show_progress_box(std::string_view picture_path) {
  show_box({" Printing Picture phase 2 ", "", "", "", "", "     Hit ESC to abort"});
  show_text(picture_path_row, host::screen_columns / 2 - width_of(picture_path) / 2,
            attributes().highlight, picture_path);
}

void PlotterConsole::show_page(int page, int page_count) {
  show_text(page_counter_row, page_counter_column, attributes().highlight,
            page_counter(page, page_count));
}

void PlotterConsole::warn_of_arc() {
  show_text(warning_row, 0, attributes().error,
            "G212  ARC elements are not supported in this version.");
}

void PlotterConsole::ask_for_new_form() {
  if (!ask("G2 Insert new form now. [ENTER to continue, ESC to exit.] ")) fatal_error(user_abort);
}

void PlotterConsole::ask_to_retry() {
  if (!ask("G2 Output device is not on-line. [ENTER to retry, ESC to exit]. ")) {
    fatal_error(user_abort);
  }
  show_status("G2 Retrying .. ");
}

void PlotterConsole::fatal_error(std::string_view message, std::string_view detail) {
  blank_message_row();
  show_text(message_row, 0, attributes().error, message);
  show_text(message_row, width_of(message), attributes().highlight, detail);
  show_text(message_row, width_of(message) + width_of(detail), attributes().error,
            join_strings(" ", host::enter_symbol, " "));
  wait_for_enter(OtherKeys::beep);
  blank_message_row();
  run_clean_up();
  throw host::ProgramExit{exit_fatal_error};
}

}  // namespace plot::plotter
