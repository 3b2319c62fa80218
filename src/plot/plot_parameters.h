#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "host/disk.h"

/// What of PARAMS.DAT the two plot programs share with the menu, which tells where a plot went. It
/// is a library of its own, so that the menu needs no more of the plot programs.
namespace plot {

/// Where the key of a line has ended and where its value starts, counted from 0.
inline constexpr std::size_t behind_key = 2;
inline constexpr std::size_t value_position = 3;

/// Hands each line of the program directory's PARAMS.DAT to `take`, with its line end, and no more
/// of a long line than a plot program reads. Nothing when the file cannot be read.
void read_plot_parameters(host::Disk& disk, std::string_view program_directory,
                          const std::function<void(std::string_view line)>& take);

/// The "PO" line: the hardware file and the option in it that describe the plotter, and the
/// device that plots go to.
struct OutputSetting {
  std::string hardware_stem;
  /// A blank when the line gives none.
  char option_letter = ' ';
  /// Without the blanks behind it; as the line writes it, not in capitals.
  std::string device_name;

  std::string hardware_path(std::string_view program_directory) const;
};

/// The two programs read the line each in its own way.
enum class OutputReading {
  /// The value starts at `value_position`; the option letter is the
  /// character right behind the first comma, whatever it is; the device name is not read.
  layout,
  /// The value starts at the first letter or digit behind the key; the option letter is the first
  /// character of the second field, a blank when that field is empty; the device name is the rest.
  plotter,
};

/// A "PO" line, with or without its line end.
OutputSetting parse_output_setting(std::string_view line, OutputReading reading);

/// From the first letter or digit behind a line's key up to its line end: where the plotter's
/// values begin.
std::string_view plotter_value(std::string_view line);

}  // namespace plot
