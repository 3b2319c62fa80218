#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/disk.h"
#include "plot/console.h"

/// What both programs need to read PARAMS.DAT.
namespace plot {

/// Where the key of a line has ended and where its value starts, counted from 0.
inline constexpr std::size_t behind_key = 2;
inline constexpr std::size_t value_position = 3;

/// The "PO" line.
struct OutputSetting {
  std::string hardware_stem;
  char option_letter = ' ';
  std::string device_name;

  std::string hardware_path(std::string_view program_directory) const;
};

/// Hands each line to `take`, with its line end, and no more of a long line than any reader uses.
/// Nothing when the file cannot be read.
void read_params_lines(host::Disk& disk, std::string_view program_directory,
                       const std::function<void(std::string_view line)>& take);

/// Takes the characters for digits without looking: a blank counts as -16.
int parse_fixed_digits(std::string_view line, std::size_t position, std::size_t count);

/// The "S3" line. An attribute that it is too short to hold is plain.
ScreenAttributes parse_attributes(std::string_view line);

}  // namespace plot
