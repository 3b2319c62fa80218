#pragma once

#include "host/machine.h"

namespace plot::plotter {

/// PICPLOT program-directory intermediate-file [D]
///
/// Sends PLOTPREP's intermediate file to the plotter; "D" deletes it afterwards.
int picplot_main(host::Machine& machine, const host::Arguments& arguments);

}  // namespace plot::plotter
