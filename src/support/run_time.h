#pragma once

#include <string>
#include <string_view>

#include "host/machine.h"
#include "support/xix000_interrupt.h"

/// How a dialogue program gets its command tail, and how it stops on an error.
namespace support {

inline constexpr int exit_run_time_error = 1;

/// The arguments with blanks between them. Without any, it asks for the tail on the console
/// under the prompt name.
std::string read_command_tail(host::Machine& machine, const host::Arguments& arguments,
                              std::string_view prompt_name);

/// Writes the text, the number and any status to standard output and ends the program.
[[noreturn]] void run_time_error_stop(Bios& bios, std::string_view text, int number,
                                      int status = 0);

/// The run-time error number of a failed file operation.
constexpr int file_error_number(host::DosError error) { return 1000 + host::number(error); }

/// The run-time error stop for a file that the program cannot do without.
[[noreturn]] void file_error_stop(Bios& bios, std::string_view path, host::DosError error);

}  // namespace support
