#pragma once

#include <string_view>

#include "plot/params_file.h"

namespace plot::plotter {

/// The "CP" line, unchecked; what it does not give has a value that no check accepts.
struct CommParams {
  int port = -1;
  int baud_rate = -1;
  char parity = 0;
  int word_length = -1;
  int stop_bits = -1;
  /// In seconds.
  int time_out = -1;
};

/// What PICPLOT takes from PARAMS.DAT.
struct PlotterParams {
  ScreenAttributes attributes;
  OutputSetting output;
  CommParams comm;
};

PlotterParams read_plot_params(host::Disk& disk, std::string_view program_directory);

}  // namespace plot::plotter
