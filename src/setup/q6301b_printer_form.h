#pragma once

#include <string_view>

#include "support/library.h"

namespace setup {

enum class FormEnd { accepted, escaped };

/// Q63's option B: lets the user choose a printer, and installs it unless nothing has changed.
FormEnd SP_PRINTERFORM(support::Library& library, std::string_view program_directory);

}  // namespace setup
