#include "plot/plotter/plotter_params.h"

#include "host/strings.h"
#include "plot/fields.h"

namespace plot::plotter {
namespace {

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
  read_plot_parameters(disk, program_directory, [&params](std::string_view line) {
    if (line.starts_with("S3")) {
      params.attributes = parse_attributes(line);
    } else if (line.starts_with("PO")) {
      params.output = parse_output_setting(line, OutputReading::plotter);
    } else if (line.starts_with("CP")) {
      params.comm = updated(params.comm, Fields(plotter_value(line)));
    }
  });
  return params;
}

}  // namespace plot::plotter
