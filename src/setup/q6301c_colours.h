#pragma once

#include <string_view>

#include "support/library.h"

namespace setup {

/// Q63's option C: edits the lines DB and M1 of PARAMS.DAT, a colour and the pen of each colour.
void SP_COLOURS(support::Library& library, std::string_view program_directory);

}  // namespace setup
