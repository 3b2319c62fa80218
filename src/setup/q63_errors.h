/*
 * Gathers the codes and texts with which Q63 ends on the fatal-error screen, and the one function
 * that shows them. Callers pass an entry to stop(), often through a helper that takes the error as
 * an argument, so that the same file routine can report different steps.
 */
#pragma once

#include <string_view>

#include "support/fmx000_forms.h"

namespace setup {

struct FatalError {
  int code;
  std::string_view text;
};

/// All fatal errors of Q63. Codes 1 and 2 occur twice; the text tells them apart.
namespace fatal {
inline constexpr FatalError no_pointer_file_word{0, "Insufficient parameters."};
inline constexpr FatalError invalid_option{1, "Invalid option."};
inline constexpr FatalError no_address_word{2, "Insufficient parameters."};
inline constexpr FatalError reading_parameters{1, "Fatal error attempting to open PARAMS.DAT"};
inline constexpr FatalError reading_setup_file{2, "Fatal error attempting to open new spec file"};
// Shared by three steps: the run of KOLVEN.EXE, the backup copy and the closing of the new file.
inline constexpr FatalError updating_parameters{3, "Failed to update PARAMS.DAT"};
inline constexpr FatalError copying_configuration{4, "Failed to copy RR.CNF"};
inline constexpr FatalError no_layouts{5, "No RP1 files to copy."};
inline constexpr FatalError copying_layout{6, "Failed to copy to *.RP1"};
// Same text as code 1, but raised in the middle of an installation, when PARAMS.DAT is read for
// rewriting.
inline constexpr FatalError rereading_parameters{7, "Fatal error attempting to open PARAMS.DAT"};
inline constexpr FatalError creating_parameters{8, "Fatal error attempting to open PARAMS.$$$"};
inline constexpr FatalError entering_programs{9, "Failed to change to program directory."};
inline constexpr FatalError returning_on_escape{10, "Failed to change back to design directory."};
inline constexpr FatalError returning_at_end{11, "Failed to change back to design directory."};
inline constexpr FatalError parameters_in_use{12, "PARAMS.DAT is in use by another program."};
inline constexpr FatalError parameters_unlockable{
    13, "PARAMS.DAT cannot be kept from other programs: its disk cannot lock files."};
}  // namespace fatal

// Since it never returns, callers use a result straight after the test for failure, without an
// else branch.
[[noreturn]] inline void stop(support::Forms& forms, const FatalError& error) {
  forms.FM_FATAL(error.code, 0, error.text);
}

}  // namespace setup
