#pragma once

#include <string_view>

#include "console/dbase/status.h"
#include "console/status_line.h"

namespace console {

/// Shows a failure of the dBASE library as one status line that names the file.
void report_dbase_error(StatusLine& status, dbase::Code code, std::string_view file_name);

}  // namespace console
