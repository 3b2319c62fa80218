// Keys into the forms of the dialogue programs and the reports. The input's first byte chooses the
// program; the rest are its keys, as a script would type them.

#include <array>

#include "fuzz/targets/target.h"

namespace {

struct Run {
  fuzz::Program program;
  std::vector<std::string> arguments;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // What the programs change, put back before each run.
  static const fuzz::Files files({"DESIGN.DB", "BL.PTR", "../PROGRAMS/PARAMS.DAT",
                                  "../PROGRAMS/RR.CNF", "../PROGRAMS/LISTING.RP1"});
  static const std::array<Run, 9> runs{{
      {fuzz::R2201, {"C:\\PROGRAMS", "BL"}},
      {fuzz::R2202, {"C:\\PROGRAMS", "BL"}},
      {fuzz::R2203, {"C:\\PROGRAMS", "BL"}},
      {fuzz::R2206, {"C:\\PROGRAMS", "BL"}},
      {fuzz::R2207, {"C:\\PROGRAMS", "BL"}},
      {fuzz::Q63, {"BL.PTR", "A", "1"}},
      {fuzz::Q63, {"BL.PTR", "B", "1"}},
      {fuzz::Q63, {"BL.PTR", "C", "1"}},
      {fuzz::q41, {"C:\\PROGRAMS"}},
  }};
  if (size == 0) return 0;
  files.feed({});
  fuzz::site().remove(fuzz::site().printer());
  const Run& run = runs[data[0] % runs.size()];
  fuzz::run(run.program, run.arguments,
            std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  return 0;
}
