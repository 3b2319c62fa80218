#pragma once

#include "console/acknowledgements.h"
#include "console/cells.h"
#include "console/error_handler.h"
#include "console/message_windows.h"
#include "console/parameters.h"
#include "console/status_line.h"
#include "console/warnings.h"
#include "host/machine.h"

namespace console {

/// All that an upload program says to its user, wired together, and the machine that it runs on.
struct Console {
  Console(host::Machine& machine, StatusWait status_wait)
      : machine(machine),
        disk(machine.disk()),
        cells(machine.screen()),
        acknowledgements(machine.keyboard()),
        errors(disk, cells, acknowledgements),
        parameters(disk, errors),
        status(machine.screen(), cells, acknowledgements, parameters, status_wait),
        windows(cells, acknowledgements, parameters, status),
        warnings(machine.keyboard(), machine.ports().printer(), cells, parameters, windows) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  /// A plain line in the progress window.
  void progress(std::string_view text) { windows.window_message(progress_window, text); }

  host::Machine& machine;
  host::Disk& disk;
  Cells cells;
  Acknowledgements acknowledgements;
  ErrorHandler errors;
  Parameters parameters;
  StatusLine status;
  MessageWindows windows;
  Warnings warnings;
};

}  // namespace console
