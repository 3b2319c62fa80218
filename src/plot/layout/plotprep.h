#pragma once

#include "host/machine.h"

namespace plot::layout {

/// PLOTPREP program-directory intermediate-file picture [name, level or directory]
///
/// Lays a picture out on pages and writes them to the intermediate file for PICPLOT.
int plotprep_main(host::Machine& machine, const host::Arguments& arguments);

}  // namespace plot::layout
