#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/acknowledgements.h"
#include "console/cells.h"
#include "host/disk.h"

namespace console {

/// The exit code of a program that the console library ends.
inline constexpr int exit_fatal = 2;

/// The most that `read_checked_line` reads at once, the line end included.
inline constexpr std::size_t checked_line_size = 80;

/// The last resort for a failed file operation.
class ErrorHandler {
 public:
  ErrorHandler(host::Disk& disk, Cells& cells, Acknowledgements& acknowledgements)
      : disk_(disk), cells_(cells), acknowledgements_(acknowledgements) {}

  /// Shows the text that ERROR.TXT has for the error and waits. It returns only where that line's
  /// flag allows it; otherwise the program ends with `exit_fatal`.
  void catastrophic_error(host::DosError error, std::string_view file_name);

  /// Sends the outcome of an operation to `catastrophic_error` if it is a failure; true if not.
  bool check(host::DosError outcome, std::string_view file_name);

  /// The next line with its '\n', or the next `checked_line_size` characters of a longer one. None
  /// at the end of the file and after a read error, which is reported here and stays in
  /// `file.error()`.
  std::optional<std::string> read_checked_line(host::TextReader& file, std::string_view file_name);

 private:
  std::string error_file_path(const std::string& headline);
  void show(std::string_view message);
  [[noreturn]] void give_up(std::string_view headline, std::string_view reason = {});
  [[noreturn]] void end_program();

  host::Disk& disk_;
  Cells& cells_;
  Acknowledgements& acknowledgements_;
};

}  // namespace console
