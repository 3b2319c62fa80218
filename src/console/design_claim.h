#pragma once

#include <optional>

#include "console/console.h"

namespace console {

/// Another upload holds the design.
inline constexpr int exit_upload_running = 4;

/// An upload runs alone in its design, from XFERDRV's start to MERIDOC's end. Without the claim
/// the user has been told why.
std::optional<host::Claim> claim_design(Console& console);

}  // namespace console
