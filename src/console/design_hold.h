#pragma once

#include "console/console.h"

namespace console {

/// Another upload holds the design.
inline constexpr int exit_upload_running = 4;

/// An upload runs alone in its design, from XFERDRV's start to MERIDOC's end. Without the hold the
/// user has been told why: `host::held_by_another` while another upload runs, `host::no_locks`
/// where the design's disk cannot keep two apart.
host::Result<host::Hold> hold_design(Console& console);

}  // namespace console
