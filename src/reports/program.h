#pragma once

#include <string_view>

#include "host/machine.h"
#include "reports/report.h"

namespace reports {

struct Program {
  /// The name under which an empty command tail is asked for.
  std::string_view prompt_name;
  /// Builds the report and its form, and runs that.
  void (*drive)(Library& library, Design& design);
  Step attach{};
};

/// The whole of a report program, whose arguments are the program directory and the stem of the
/// pointer file.
int RP_MAIN(host::Machine& machine, const host::Arguments& arguments, const Program& program);

/// The whole of its `main`.
template <const Program& program>
int run(int argc, char** argv) {
  return host::run_program(argc, argv, [](host::Machine& machine, const host::Arguments& words) {
    return RP_MAIN(machine, words, program);
  });
}

}  // namespace reports
