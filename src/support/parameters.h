#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/disk.h"
#include "host/machine.h"
#include "support/pointer_file.h"

/// What the readers of PARAMS.DAT and of the pointer file have in common.
namespace support {

std::string parameters_path(std::string_view program_directory);

/// Keeps every other writer of PARAMS.DAT out of the directory while one reads and replaces it, and
/// a report out while it reads the printer's lines.
/// Waits for up to five seconds while another program has it, showing and clearing the caller's
/// message; `host::held_by_another` when that one keeps the directory all that time.
host::Result<host::Hold> hold_parameters(host::Machine& machine, std::string_view directory,
                                         std::function<void()> show = {},
                                         std::function<void()> clear = {});

/// Where the value of a PARAMS.DAT line begins, and how far its three-digit numbers stand apart.
inline constexpr std::size_t value_offset = 3;
inline constexpr std::size_t number_distance = 4;

/// Up to `count` characters from the offset as a decimal number. Nothing tests that they are
/// digits.
int fixed_digits(std::string_view line, std::size_t offset, std::size_t count);

/// Puts the line in the place of every line with its key, since readers differ in which of them
/// they take, or at the end if there is none.
void set_parameter(std::vector<std::string>& lines, const std::string& line);

}  // namespace support
