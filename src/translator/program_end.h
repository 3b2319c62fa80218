#pragma once

#include <string_view>

#include "console/console.h"

namespace translator {

/// MERIDOC's own exit codes; the console library has two more.
inline constexpr int exit_cannot_start = 1;
inline constexpr int exit_search_failed = 3;
inline constexpr int exit_stage_failed = 255;

/// Gives the cursor back and ends MERIDOC.
[[noreturn]] void end_program(console::Console& console, int exit_code);

/// The same after a status line.
[[noreturn]] void end_program(console::Console& console, int exit_code, std::string_view message);

/// For an operation without which the upload would be incomplete: a failure goes to the error
/// handler, and ends MERIDOC with `exit_stage_failed` if the handler does not.
void require(console::Console& console, host::DosError outcome, std::string_view file_name);

}  // namespace translator
