#include "plot/plotter/plotter_params.h"

#include "host/strings.h"
#include "plot/fields.h"

namespace plot::plotter {
namespace {

/// They start at the first letter or digit behind the key.
Fields fields_of(std::string_view line) {
  std::string_view value = without_line_end(line).substr(behind_key);
  while (!value.empty() && !host::is_letter(value.front()) && !host::is_digit(value.front())) {
    value.remove_prefix(1);
  }
  return Fields(value);
}

/// A DOS name ends before any blanks behind it.
OutputSetting parse_output_setting(Fields fields) {
  OutputSetting setting;
  setting.hardware_stem = host::trim_right(fields.next_field());
  if (const auto option = fields.next_field(); !option.empty()) setting.option_letter = option[0];
  setting.device_name = host::trim_right(fields.rest());
  return setting;
}

/// An empty field leaves its value as it is.
CommParams updated(CommParams comm, Fields fields) {
  const auto update = [&fields](int& value) {
    if (const auto field = fields.next_field(); !field.empty()) value = host::leading_number(field);
  };
  update(comm.port);
  update(comm.baud_rate);
  if (const auto field = fields.next_field(); !field.empty()) {
    comm.parity = host::to_upper(field[0]);
  }
  update(comm.word_length);
  update(comm.stop_bits);
  update(comm.time_out);
  return comm;
}

}  // namespace

PlotterParams read_plot_params(host::Disk& disk, std::string_view program_directory) {
  PlotterParams params;
  read_params_lines(disk, program_directory, [&params](std::string_view line) {
    if (line.starts_with("S3")) {
      params.attributes = parse_attributes(line);
    } else if (line.starts_with("PO")) {
      params.output = parse_output_setting(fields_of(line));
    } else if (line.starts_with("CP")) {
      params.comm = updated(params.comm, fields_of(line));
    }
  });
  return params;
}

}  // namespace plot::plotter
