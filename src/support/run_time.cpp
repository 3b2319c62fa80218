/*
 * Gets a program's command tail from its arguments or the console, and ends the program with a
 * numbered message on an error. The stops throw `host::ProgramExit`, so nothing after them runs.
 */
#include "support/run_time.h"

#include "support/stx000_strings.h"

namespace support {

std::string read_command_tail(host::Machine& machine, const host::Arguments& arguments,
                              std::string_view prompt_name) {
  std::string tail;
  for (const std::string& argument : arguments) tail += argument + ' ';
  tail = ST_TRIM(tail, Trim::both);
  // Arguments that are nothing but blanks count as none. The typed line below is returned
  // untrimmed.
  if (!tail.empty()) return tail;

  machine.screen().print(std::string(prompt_name) + ": ");
  const auto typed = machine.keyboard().read_line();
  if (!typed) throw host::ProgramExit{host::exit_input_ended};
  return *typed;
}

void run_time_error_stop(Bios& bios, std::string_view text, int number, int status) {
  bios.print("\n? Error: " + std::string(text) + "\n  Error Code " + std::to_string(number));
  // A status of 0 means that there is none. The cast shows a negative one as 16 bits: -1 appears
  // as FFFF.
  if (status != 0) bios.print(", Status " + hexadecimal(static_cast<std::uint16_t>(status)));
  bios.print("\n");
  throw host::ProgramExit{exit_run_time_error};
}

void file_error_stop(Bios& bios, std::string_view path, host::DosError error) {
  using enum host::DosError;
  const bool missing = error == file_not_found || error == path_not_found || error == invalid_drive;
  const std::string reason = missing ? "File not found: " : "File cannot be read or written: ";
  run_time_error_stop(bios, reason + std::string(path), file_error_number(error));
}

}  // namespace support
