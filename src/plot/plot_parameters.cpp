/*
 * Reads PARAMS.DAT line by line for a callback and takes "PO" lines apart for the two plot
 * programs. parse_output_setting splits the value at its commas, starting from a fixed column for
 * the layout and from plotter_value for the plotter.
 */
#include "plot/plot_parameters.h"

#include <utility>

#include "host/strings.h"

namespace plot {
namespace {

std::string_view without_line_end(std::string_view line) { return line.substr(0, line.find('\n')); }

/// The text up to the first comma, and what follows that comma.
std::pair<std::string_view, std::string_view> split_field(std::string_view text) {
  const std::size_t comma = text.find(',');
  // Without a comma npos is passed on as it is, since npos + 1 would wrap to 0 and return the
  // whole text again.
  return {text.substr(0, comma),
          host::slice(text, comma == std::string_view::npos ? comma : comma + 1)};
}

}  // namespace

void read_plot_parameters(host::Disk& disk, std::string_view program_directory,
                          const std::function<void(std::string_view line)>& take) {
  constexpr std::size_t longest_line = 119;
  auto file = disk.open_text(std::string(program_directory) + "\\PARAMS.DAT");
  if (!file) return;
  while (const auto line = file->read_start_of_line(longest_line)) take(*line);
}

std::string OutputSetting::hardware_path(std::string_view program_directory) const {
  return std::string(program_directory) + '\\' + hardware_stem + ".GHF";
}

OutputSetting parse_output_setting(std::string_view line, OutputReading reading) {
  const bool layout = reading == OutputReading::layout;
  const auto [stem, rest] = split_field(layout ? host::slice(without_line_end(line), value_position)
                                               : plotter_value(line));
  OutputSetting setting;
  // A DOS name ends before any blanks behind it.
  setting.hardware_stem = host::trim_right(stem);
  // The rest is not split here, so "PO ABC,,COM1" gives the option letter ',' for the layout, but
  // a blank and the device COM1 for the plotter.
  if (layout) {
    if (!rest.empty()) setting.option_letter = rest.front();
    return setting;
  }
  const auto [option, device] = split_field(rest);
  if (!option.empty()) setting.option_letter = option.front();
  setting.device_name = host::trim_right(device);
  return setting;
}

std::string_view plotter_value(std::string_view line) {
  std::string_view value = host::slice(without_line_end(line), behind_key);
  // Ends with an empty value when the line has no letter or digit behind its key.
  while (!value.empty() && !host::is_letter(value.front()) && !host::is_digit(value.front())) {
    value.remove_prefix(1);
  }
  return value;
}

}  // namespace plot
