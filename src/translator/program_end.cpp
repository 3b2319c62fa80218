/*
 * Ending works by exception: the cursor is restored first, then host::ProgramExit carries the exit
 * code up the stack, and callers' destructors run as it unwinds to its handler.
 */
#include "translator/program_end.h"

namespace translator {

void end_program(console::Console& console, int exit_code) {
  console.cells.restore_cursor();
  throw host::ProgramExit{exit_code};
}

void end_program(console::Console& console, int exit_code, std::string_view message) {
  console.status.status_message_unbuffered(message);
  end_program(console, exit_code);
}

void require(console::Console& console, host::DosError outcome, std::string_view file_name) {
  if (!console.errors.check(outcome, file_name)) end_program(console, exit_stage_failed);
}

}  // namespace translator
