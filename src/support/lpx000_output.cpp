// Where a listing's bytes go: to the printer for as long as the user keeps it, then to the screen.

#include <algorithm>
#include <chrono>

#include "host/code_page.h"
#include "host/holds.h"
#include "support/lpx000_listing.h"
#include "support/stx000_strings.h"

namespace support {
namespace {

constexpr int screen_page_length = 20;
constexpr int first_page_row = 2;
constexpr int prompt_row = 23;
constexpr int last_column = host::screen_columns - 1;
constexpr KeySet enter_or_escape{key::enter, key::escape};

std::string around_enter_symbol(std::string_view before, std::string_view after) {
  return std::string(before).append(host::enter_symbol).append(after);
}

}  // namespace

void Listing::LP_SENDTEXT(std::string_view text) {
  LP_SENDCODE(text);
  if (printing_) return;
  const int column = column_ - 1;
  screen_.DS_WRITESTRING({first_page_row + line_ - 1, std::min(column, last_column)},
                         screen_attribute_, cut_with_mark(text, host::screen_columns - column));
}

void Listing::LP_SENDCODE(std::string_view code) {
  while (printing_ && !code.empty()) {
    code.remove_prefix(dos_.print(code));
    if (!code.empty()) LP_PRINTERCHECK();
  }
}

void Listing::LP_PRINTERCHECK() {
  screen_.DS_BEEP();
  screen_.DS_CLEARROW(message_row, LP_ATTR(entry::plain));
  screen_.DS_WRITESTRING(
      {message_row, 0}, LP_ATTR(entry::prompt),
      around_enter_symbol("Please check the printer  (", " - Continue/Esc - Output to screen) "));
  const KeyCode answer = keyboard_.KB_GETKEY(enter_or_escape);
  screen_.DS_CLEARROW(message_row, LP_ATTR(entry::plain));
  if (answer == key::escape) {
    move_to_screen();
  } else {
    // A printer that could not be reached at the start may be another program's by now.
    hold_printer();
  }
}

void Listing::hold_printer() {
  using namespace std::chrono_literals;
  const host::WaitPolicy policy{
      .interval = 100ms,
      .show =
          [this] {
            screen_.DS_CLEARROW(message_row, LP_ATTR(entry::plain));
            screen_.DS_WRITESTRING(
                {message_row, 0}, LP_ATTR(entry::prompt),
                "Another report is at the printer. Waiting ...  (Esc - Output to screen) ");
          },
      .clear = [this] { screen_.DS_CLEARROW(message_row, LP_ATTR(entry::plain)); },
      .escape_ends = true};
  if (host::wait_until(machine_, policy, [this] { return dos_.hold_printer(); }) ==
      host::WaitEnd::escaped) {
    move_to_screen();
  }
}

void Listing::move_to_screen() {
  screen_.DS_SAVESCREEN();
  screen_.DS_WRITESTRING({0, 0}, LP_ATTR(entry::banner), "  OUTPUT REDIRECTED FROM PRINTER");
  state_.lines_per_page = screen_page_length;
  line_ = column_ = 1;
  printing_ = false;
  // What the port still holds keeps the printer until it is delivered.
  if (dos_.flush_printer()) dos_.release_printer();
}

void Listing::await_next_screen() {
  screen_.DS_WRITESTRING({prompt_row, 0}, LP_ATTR(entry::prompt),
                         around_enter_symbol(" ", " to continue "));
  if (keyboard_.acknowledge(enter_or_escape) == key::escape) cancelled_ = true;
  screen_.DS_CLEARROW(prompt_row, LP_ATTR(entry::plain));
  screen_.DS_CLEARWINDOW({first_page_row, 0, first_page_row + screen_page_length - 1, last_column},
                         LP_ATTR(entry::plain));
}

/// The port may still hold the end of the output, and fail only now.
void Listing::complete_output(Printer printer) {
  while (printing_ && !dos_.flush_printer()) LP_PRINTERCHECK();
  if (printing_ && printer == Printer::release) dos_.release_printer();
  if (!printing_) screen_.DS_RESTORESCREEN();
}

}  // namespace support
