/*
 * Draws the title box, status, page counter and error messages of the layout program. Status and
 * errors share the message row, so what stood there has to be blanked before a shorter text
 * replaces it. The status text is kept so that it can be shown again.
 */
#include "plot/layout/layout_console.h"

#include "host/code_page.h"
#include "plot/fields.h"

namespace plot::layout {
namespace {

constexpr host::Attribute invisible = 0;

/// Where the cursor rests during the work: just behind the status text.
constexpr int resting_column = 12;

std::string with_enter_symbol(std::string_view text) {
  return join_strings(text, "  ", host::enter_symbol, "  ");
}

}  // namespace

void LayoutConsole::put_text_at(int row, host::Attribute attribute, std::string_view centred_text) {
  // On a screen of 80 columns, a text of 10 characters starts at column 35.
  const int column = (host::screen_columns - static_cast<int>(centred_text.size())) / 2;
  show_text(row, column, attribute, centred_text);
}

void LayoutConsole::show_message_line(std::string_view text) {
  show_text(message_row, 0, attributes().normal, text);
}

/// With blanks, since black on black still shows in a log and on a terminal without colours.
void LayoutConsole::hide_message_line(std::string_view text) {
  show_text(message_row, 0, invisible, std::string(text.size(), ' '));
}

void LayoutConsole::show_title_box(std::string_view picture_path) {
  // Wipes the screen, so the box has to come before the status and the page counter.
  clear_screen();
  show_box({" Picture Print/Plot Phase 1 ", "", "", "", ""});
  put_text_at(picture_path_row, attributes().highlight, picture_path);
}

void LayoutConsole::show_status(std::string_view status_text) {
  // Stored as a copy, since show_resumption needs it after the caller's text may be gone.
  status_text_ = status_text;
  blank_message_row();
  show_message_line(status_text_);
}

void LayoutConsole::show_resumption() { show_message_line(status_text_); }

void LayoutConsole::show_page(int page, int page_count) {
  put_text_at(page_counter_row, attributes().normal, page_counter(page, page_count));
  show_text(message_row, resting_column, attributes().normal, " ");
}

void LayoutConsole::fatal_error(std::string_view message, std::string_view second_line) {
  beep();
  show_message_line(with_enter_symbol(message));
  if (!second_line.empty()) {
    wait_for_enter(OtherKeys::ignored);
    // Must get the same padded text as was shown, as its length decides how many columns are
    // blanked.
    hide_message_line(with_enter_symbol(message));
    show_message_line(with_enter_symbol(second_line));
  }
  wait_for_enter(OtherKeys::ignored);
  // Leaving by an exception unwinds the callers, so their local objects are still destroyed.
  throw host::ProgramExit{exit_fatal_error};
}

}  // namespace plot::layout
