#pragma once

#include <string_view>

#include "console/acknowledgements.h"
#include "console/cells.h"
#include "console/parameters.h"
#include "host/screen.h"

namespace console {

/// What ends a status line: a character of standard input, or the Enter key without echo.
enum class StatusWait { buffered, unbuffered };

/// The message row: each line is shown, acknowledged and cleared again. The sixth line of a run
/// ends the program with `exit_fatal`. A file name that is not empty goes before the text.
class StatusLine {
 public:
  StatusLine(host::Screen& screen, Cells& cells, Acknowledgements& acknowledgements,
             Parameters& parameters, StatusWait program_wait)
      : screen_(screen),
        cells_(cells),
        acknowledgements_(acknowledgements),
        parameters_(parameters),
        program_wait_(program_wait) {}

  void status_message(std::string_view text, std::string_view file_name = {});
  void status_message_unbuffered(std::string_view text, std::string_view file_name = {});

  /// Whichever of the two this program uses, for code that several programs share.
  void show(std::string_view text, std::string_view file_name = {});

 private:
  void show_and_wait(std::string_view line, StatusWait wait);
  [[noreturn]] void declare_system_dead(std::string_view line);

  host::Screen& screen_;
  Cells& cells_;
  Acknowledgements& acknowledgements_;
  Parameters& parameters_;
  StatusWait program_wait_;
  int status_message_count_ = 0;
};

}  // namespace console
