#pragma once

#include <string_view>

#include "setup/q63_errors.h"
#include "support/library.h"
#include "support/parameters.h"

namespace setup {

/// Keeps the other writers of PARAMS.DAT out of the program directory until it is dropped. Says so
/// on the message row while it waits for one of them, and ends the program if that one takes too
/// long.
inline host::Claim keep_parameters(support::Library& library, std::string_view program_directory) {
  support::Forms& forms = library.forms;
  bool waited = false;
  auto claim = support::claim_parameters(library.machine, program_directory, [&] {
    waited = true;
    forms.FM_CLEARLINE(support::message_row);
    forms.FM_WRITE({support::message_row, 0}, forms.attributes().notice,
                   "Another program is changing PARAMS.DAT. Waiting ...");
  });
  if (!claim) stop(forms, fatal::parameters_in_use);
  if (waited) forms.FM_CLEARLINE(support::message_row);
  return *std::move(claim);
}

}  // namespace setup
