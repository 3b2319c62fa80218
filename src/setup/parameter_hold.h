#pragma once

#include <string_view>

#include "setup/q63_errors.h"
#include "support/library.h"
#include "support/parameters.h"

namespace setup {

/// Keeps the other writers of PARAMS.DAT out of the program directory until it is dropped. Says so
/// on the message row while it waits for one of them, and ends the program if that one takes too
/// long, or if the disk cannot keep them out at all.
inline host::Hold keep_parameters(support::Library& library, std::string_view program_directory) {
  support::Forms& forms = library.forms;
  auto hold = support::hold_parameters(
      library.machine, program_directory,
      [&] {
        forms.FM_CLEARLINE(support::message_row);
        forms.FM_WRITE({support::message_row, 0}, forms.attributes().notice,
                       "Another program is changing PARAMS.DAT. Waiting ...");
      },
      [&] { forms.FM_CLEARLINE(support::message_row); });
  if (!hold && hold.error() == host::no_locks) stop(forms, fatal::parameters_unlockable);
  if (!hold) stop(forms, fatal::parameters_in_use);
  return *std::move(hold);
}

}  // namespace setup
