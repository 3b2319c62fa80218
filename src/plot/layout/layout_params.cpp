/*
 * Fills the layout parameters from the lines that read_plot_parameters hands over. The first two
 * characters of a line choose the value to set. Values without a line keep their defaults, and a
 * repeated key overrides the earlier one.
 */
#include "plot/layout/layout_params.h"

#include "host/strings.h"

namespace plot::layout {
namespace {

/// Anything but a digit separates the numbers.
ObjectLimits parse_limits(std::string_view rest) {
  // Each call consumes one run of digits from rest, so "50, 60;70" yields 50, 60 and 70 in turn. A
  // minus sign is a separator as well.
  const auto next_limit = [&rest] {
    constexpr std::string_view digits = "0123456789";
    const std::string_view number = host::slice(rest, rest.find_first_of(digits));
    rest = host::trim_left(number, digits);
    return host::leading_number(number);
  };
  return {.icons = next_limit(), .links = next_limit(), .notes = next_limit()};
}

}  // namespace

LayoutParams read_params_dat(host::Disk& disk, std::string_view program_directory) {
  LayoutParams params;
  read_plot_parameters(disk, program_directory, [&params](std::string_view line) {
    if (line.starts_with("DP")) {
      params.limits = parse_limits(host::slice(line, behind_key));
    } else if (line.starts_with("PL")) {
      params.page_lines = parse_fixed_digits(line, value_position, 3);
    } else if (line.starts_with("S3")) {
      params.attributes = parse_attributes(line);
    } else if (line.starts_with("PO")) {
      params.output = parse_output_setting(line, OutputReading::layout);
    }
  });
  return params;
}

}  // namespace plot::layout
