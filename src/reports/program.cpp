/*
 * Runs a report program from start to end: the command tail sets up library and listing, the
 * design is attached, drive does the work, then listing and forms are closed.
 */
#include "reports/program.h"

namespace reports {

int RP_MAIN(host::Machine& machine, const host::Arguments& arguments, const Program& program) {
  Library library(machine, support::calderway);
  const std::string tail = support::read_command_tail(machine, arguments, program.prompt_name);
  library.start(support::CO_WORD(tail, 1));
  library.listing.LP_SETUP(support::CO_WORD(tail, 2));

  Design design(machine, library.forms);
  design.require(design.DML_ATTACH(), program.attach);
  program.drive(library, design);

  library.listing.LP_FINISH();
  library.forms.FM_END();
  return 0;
}

}  // namespace reports
