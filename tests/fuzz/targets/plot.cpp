// The files that a plot is made from: a picture, the icon definitions of its type, the hardware
// file and the plotter's settings, and the intermediate file between the two programs.

#include "fuzz/targets/target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Files files({"ORDERS.LDS", "ORDERS/ORDERS.DFD", "../PROGRAMS/LDS.GDF",
                                  "../PROGRAMS/DFD.GDF", "../PROGRAMS/PLOTTER.GHF",
                                  "../PROGRAMS/PARAMS.DAT", "PLOT.INT"});
  constexpr std::size_t intermediate = 6;
  if (files.feed({data, size}) == intermediate) {
    fuzz::run(fuzz::PICPLOT, {"C:\\PROGRAMS", "PLOT.INT"});
    return 0;
  }
  for (const char* picture : {"ORDERS.LDS", "ORDERS\\ORDERS.DFD"}) {
    fuzz::run(fuzz::PLOTPREP, {"C:\\PROGRAMS", "PLOT.INT", picture});
    fuzz::run(fuzz::PICPLOT, {"C:\\PROGRAMS", "PLOT.INT"});
  }
  return 0;
}
