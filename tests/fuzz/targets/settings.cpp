// The settings and message files that the dialogue programs, the reports and the menu read:
// PARAMS.DAT, the pointer file, MSFILE.BL, the printer set-up files and the report layouts.

#include "fuzz/targets/target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Files files({"../PROGRAMS/PARAMS.DAT", "BL.PTR", "../PROGRAMS/MSFILE.BL",
                                  "../PROGRAMS/PLAIN.PSB", "../PROGRAMS/PLAIN.RSB",
                                  "../PROGRAMS/MATRIX.PSB", "../PROGRAMS/LISTING.RPB",
                                  "../PROGRAMS/LISTING.RPA", "../PROGRAMS/LISTING.RPC"});
  files.feed({data, size});
  fuzz::run(fuzz::R2201, {"C:\\PROGRAMS", "BL"}, "\rY\r");
  fuzz::run(fuzz::R2206, {"C:\\PROGRAMS", "BL"}, "\rY\r");
  for (const char* option : {"A", "B", "C"}) fuzz::run(fuzz::Q63, {"BL.PTR", option, "1"}, "\x1b");
  fuzz::run(fuzz::KOLVEN, {"..\\PROGRAMS\\PARAMS.DAT", "..\\PROGRAMS\\MATRIX.PSB"});
  fuzz::run(fuzz::q41, {"C:\\PROGRAMS"}, "\x1b");
  fuzz::run(fuzz::MENU, {}, "\x1b");
  return 0;
}
