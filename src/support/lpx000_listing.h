#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/machine.h"
#include "support/dos_services.h"
#include "support/dsx000_screen.h"
#include "support/kbx000_keyboard.h"
#include "support/printer_codes.h"

namespace support {

enum class Alignment { left, right, centre };

/// What a report needs to know for its headings.
struct ListingState {
  /// The printer's page length, or 20 once the report has moved to the screen.
  int lines_per_page = 0;
  int page_columns = 0;
  int page_number = 1;
  std::string date;
  std::string listing_title;
};

/// A report's place on its page; lines and columns count from 1. Text for a full page is dropped
/// until the next page break. When the printer fails, the user has it tried again or moves the
/// rest of the report to the screen. A report keeps the printer from its start to its end, and
/// where the printer has an exit code, the program keeps it from then until LP_FINISH has sent
/// that code, so another program's report waits for it.
class Listing {
 public:
  Listing(host::Machine& machine, Bios& bios, Dos& dos, Screen& screen, Keyboard& keyboard)
      : machine_(machine), bios_(bios), dos_(dos), screen_(screen), keyboard_(keyboard) {}

  /// Takes the title from the pointer file `stem`.PTR and the codes from the PARAMS.DAT that it
  /// leads to. Without a pointer file there is no title and the codes are the built-in ones.
  void LP_SETUP(std::string_view stem);
  /// Begins a report, which LP_ENDREPORT or LP_CANCEL ends.
  void LP_START();
  void LP_ENDREPORT();
  /// Prints the banner of a cancelled report and ends it.
  void LP_CANCEL();
  /// At the program's end: the printer's exit code, if the last report went to the printer.
  void LP_FINISH();

  const ListingState& state() const { return state_; }
  Attribute LP_ATTR(int entry) const { return screen_.DS_GETATTR(entry); }

  void LP_TEXT(std::string_view text);
  /// Fills a field that begins at the current column and ends with the page at the latest.
  void LP_ALIGN(std::string_view text, int width, Alignment alignment);
  /// Right-aligned, or left-aligned for a negative width; a longer number is not cut.
  void LP_INT(std::int64_t value, int width);
  void LP_CHAR(char character);
  void LP_REPEAT(char character, int count);
  /// Blanks up to the column, unless the line has got that far.
  void LP_TAB(int column);
  void LP_SETSTYLE(PrintStyle style);

  void LP_TEXTAT(int column, std::string_view text, PrintStyle style);
  void LP_INTAT(int column, std::int64_t value, int width, PrintStyle style);
  void LP_CHARAT(int column, char character, PrintStyle style);

  void LP_NEWLINE();
  void LP_NEWLINES(int count);
  /// Does nothing on an empty page.
  void LP_NEWPAGE();
  /// Starts a new page unless `lines` more lines fit; true when they did not.
  [[nodiscard]] bool LP_NEEDLINES(std::int64_t lines);

  /// Whether the user has pressed Esc since LP_START.
  [[nodiscard]] bool LP_CHECKCANCEL();

 private:
  void LP_SENDTEXT(std::string_view text);
  void LP_SENDCODE(std::string_view code);
  /// Asks what to do about a printer that has failed; `printing_` is off if the answer is the
  /// screen.
  void LP_PRINTERCHECK();
  /// Waits while another program keeps the printer, unless the user sends the report to the
  /// screen.
  void hold_printer();
  void move_to_screen();
  void await_next_screen();
  enum class Printer { keep, release };
  /// Delivers what the port still holds, and gives the printer up unless told to keep it.
  void complete_output(Printer printer);

  host::Machine& machine_;
  Bios& bios_;
  Dos& dos_;
  Screen& screen_;
  Keyboard& keyboard_;
  PrinterCodeTable codes_;
  ListingState state_;
  int line_ = 1;
  int column_ = 1;
  PrintStyle style_{Style::normal};
  /// Off before the first report, and after one that moved to the screen.
  bool printing_ = false;
  bool cancelled_ = false;
  Attribute screen_attribute_ = 0;
};

}  // namespace support
