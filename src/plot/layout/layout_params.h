#pragma once

#include <string_view>

#include "plot/layout/picture.h"
#include "plot/params_file.h"

namespace plot::layout {

/// What PLOTPREP takes from PARAMS.DAT. Its pens come from the hardware file, not from "M1".
struct LayoutParams {
  ObjectLimits limits;
  /// Of a printer's page.
  int page_lines = 0;
  ScreenAttributes attributes;
  /// Without the device name.
  OutputSetting output;
};

LayoutParams read_params_dat(host::Disk& disk, std::string_view program_directory);

}  // namespace plot::layout
