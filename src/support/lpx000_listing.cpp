/*
 * Lays out a report on pages, keeping count of line, column, page and style while text and codes
 * go out. LP_SETUP fetches the printer's codes, LP_START opens a report on the printer and
 * LP_ENDREPORT closes it; LP_FINISH sends the exit code after the last one. The text routines all
 * come down to LP_TEXT, which moves the column, and LP_NEWLINE, which moves the line. When not
 * printing, a page change waits for the next screen instead.
 */
#include "support/lpx000_listing.h"

#include <algorithm>

#include "host/strings.h"
#include "support/cox000_text.h"
#include "support/parameters.h"
#include "support/run_time.h"

namespace support {
namespace {

constexpr std::size_t longest_title = 40;

constexpr bool is_emphasised(Style style) {
  return style == Style::bold || style == Style::double_strike;
}

}  // namespace

void Listing::LP_SETUP(std::string_view stem) {
  host::Disk& disk = machine_.disk();
  // Without a readable pointer file the codes and the title stay as they were.
  if (const auto pointer = read_pointer_file(disk, std::string(stem) + ".PTR");
      !failed(pointer.reading_error())) {
    const std::string path = parameters_path(pointer.program_directory);
    // A printer being installed changes PARAMS.DAT in two steps under this hold, and the report
    // must see the one printer or the other. A hold that stays taken is no reason not to print.
    const auto installing = hold_parameters(machine_, pointer.program_directory);
    // The hold lasts to the end of this block, so the reading has to stay inside it.
    const auto lines = disk.read_lines(path);
    if (!lines) file_error_stop(bios_, path, lines.error());
    codes_ = read_printer_codes(*lines);
    state_.listing_title = pointer.listing_title.substr(0, longest_title);
  }
  state_.lines_per_page = codes_.page_length;
  state_.page_columns = codes_.page_columns;
  state_.date = CO_DATE();
  screen_attribute_ = LP_ATTR(entry::plain);
}

void Listing::LP_START() {
  state_.page_number = line_ = column_ = 1;
  // Sets the printer's own page length again, whatever the state held since LP_SETUP.
  state_.lines_per_page = codes_.page_length;
  cancelled_ = false;
  printing_ = true;
  hold_printer();
  LP_SENDCODE(codes_.initialise);
  if (codes_.send_page_length) {
    // The length goes out as a single byte: 66 lines are the character 'B'.
    LP_SENDCODE(std::string{'\033', 'C', static_cast<char>(codes_.page_length)});
  }
  LP_SENDCODE(codes_.of(Style::normal).on);
}

void Listing::LP_ENDREPORT() {
  LP_NEWPAGE();
  // The printer's exit code follows the last report of the program, whichever that turns out to
  // be, so the printer stays this program's until LP_FINISH has sent it.
  complete_output(codes_.exit.empty() ? Printer::release : Printer::keep);
}

void Listing::LP_CANCEL() {
  constexpr int text_width = 32;
  const int width = state_.page_columns;
  // Five lines are the current one, an empty one and the three of the notice, which keeps them on
  // one page.
  static_cast<void>(LP_NEEDLINES(5));
  LP_NEWLINES(2);
  LP_REPEAT('*', width);
  LP_NEWLINE();
  LP_REPEAT('*', (width - text_width) / 2);
  LP_ALIGN("Report cancelled by user", text_width, Alignment::centre);
  // The right side rounds up so that an odd width is filled: 81 columns are 24 + 32 + 25.
  LP_REPEAT('*', (width - text_width + 1) / 2);
  LP_NEWLINE();
  LP_REPEAT('*', width);
  LP_NEWLINE();
  LP_ENDREPORT();
}

void Listing::LP_FINISH() {
  LP_SENDCODE(codes_.exit);
  complete_output(Printer::release);
}

void Listing::LP_TEXT(std::string_view text) {
  // Once the page is full, text is dropped until LP_NEWPAGE and the column stays put.
  if (line_ > state_.lines_per_page) return;
  LP_SENDTEXT(text);
  column_ += static_cast<int>(text.size());
}

void Listing::LP_ALIGN(std::string_view text, int width, Alignment alignment) {
  const int start = column_;
  // Cut to what the page has left: from column 71 of 80 there is room for 10. Past the edge the
  // width becomes 0, not negative.
  width = std::max(std::min(width, state_.page_columns - start + 1), 0);
  text = text.substr(0, static_cast<std::size_t>(width));
  const int spare = width - static_cast<int>(text.size());
  if (alignment != Alignment::left)
    LP_TAB(start + (alignment == Alignment::right ? spare : spare / 2));
  LP_TEXT(text);
  LP_TAB(start + width);
}

void Listing::LP_INT(std::int64_t value, int width) {
  const std::string digits = std::to_string(value);
  const auto room = static_cast<std::size_t>(std::abs(width));
  // The sign picks the side: -6 pads on the right to 6 characters, 6 on the left.
  LP_TEXT(width < 0 ? host::pad_right(digits, room) : host::pad_left(digits, room));
}

void Listing::LP_CHAR(char character) { LP_TEXT({&character, 1}); }

void Listing::LP_REPEAT(char character, int count) {
  // LP_TAB counts on this test: a column already passed gives a negative count and prints nothing.
  if (count > 0) LP_TEXT(std::string(static_cast<std::size_t>(count), character));
}

void Listing::LP_TAB(int column) { LP_REPEAT(' ', column - column_); }

void Listing::LP_SETSTYLE(PrintStyle style) {
  if (style == style_) return;
  // Styles end before new ones start. From bold to double strike the first loop sets the plain
  // attribute and the second the emphasis; the other way round the text would stay plain on the
  // screen.
  for (const Style one : all_styles) {
    if (!style_.contains(one) || style.contains(one)) continue;
    LP_SENDCODE(codes_.of(one).off);
    if (is_emphasised(one)) screen_attribute_ = LP_ATTR(entry::plain);
  }
  for (const Style one : all_styles) {
    if (style_.contains(one) || !style.contains(one)) continue;
    LP_SENDCODE(codes_.of(one).on);
    if (is_emphasised(one)) screen_attribute_ = LP_ATTR(entry::emphasis);
  }
  style_ = style;
}

void Listing::LP_TEXTAT(int column, std::string_view text, PrintStyle style) {
  // The gap is filled before the style changes, so the spaces still have the earlier style.
  LP_TAB(column);
  LP_SETSTYLE(style);
  LP_TEXT(text);
}

void Listing::LP_INTAT(int column, std::int64_t value, int width, PrintStyle style) {
  LP_TAB(column);
  LP_SETSTYLE(style);
  LP_INT(value, width);
}

void Listing::LP_CHARAT(int column, char character, PrintStyle style) {
  LP_TEXTAT(column, {&character, 1}, style);
}

void Listing::LP_NEWLINE() {
  if (line_ > state_.lines_per_page) return;
  // A line end after the last line would make the printer start a page of its own.
  if (line_ < state_.lines_per_page) LP_SENDCODE(codes_.new_line);
  ++line_;
  column_ = 1;
}

void Listing::LP_NEWLINES(int count) {
  for (; count > 0; --count) LP_NEWLINE();
}

void Listing::LP_NEWPAGE() {
  // An untouched page is not thrown out, so a report that ends right after a page change gets no
  // empty page.
  if (line_ == 1 && column_ == 1) return;
  LP_SENDCODE(codes_.form_feed);
  if (!printing_) await_next_screen();
  ++state_.page_number;
  line_ = column_ = 1;
}

bool Listing::LP_NEEDLINES(std::int64_t lines) {
  if (line_ + lines - 1 <= state_.lines_per_page) return false;
  LP_NEWPAGE();
  return true;
}

bool Listing::LP_CHECKCANCEL() {
  while (keyboard_.KB_KEYREADY()) {
    // The loop goes on after Esc to use up the waiting keys, and the answer stays true until the
    // next LP_START.
    if (keyboard_.KB_READKEY().character == key::escape) cancelled_ = true;
  }
  return cancelled_;
}

}  // namespace support
