#pragma once

#include <string>
#include <string_view>

#include "support/library.h"
#include "support/parameters.h"

/// The pointer file, and Q63's option A, which edits the listing title in it.
namespace setup {

/// Both stop the program when they fail. A failed write leaves the old file whole.
support::PointerFile SP_READPOINTER(support::Library& library, std::string_view path);
void SP_WRITEPOINTER(support::Library& library, std::string_view path,
                     const support::PointerFile& pointer);

/// The title that was stored last; empty when the user left without storing one.
std::string SP_EDITHEADING(support::Library& library, std::string_view path,
                           const support::PointerFile& pointer);

}  // namespace setup
