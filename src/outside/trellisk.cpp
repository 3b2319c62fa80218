// TRELLISK makes sure that the translator has input data to work on.

#include "host/machine.h"

namespace outside {
namespace {

constexpr int exit_failed = 1;

int check_input_data(host::Machine& machine, const host::Arguments& /*arguments*/) {
  const auto found = machine.disk().find("HALVORNE.001");
  if (found && found->front().size > 0) return 0;
  machine.screen().print(found ? "TRELLISK: HALVORNE.001 is empty\n"
                               : "TRELLISK: cannot find HALVORNE.001\n");
  return exit_failed;
}

}  // namespace
}  // namespace outside

int main(int argc, char** argv) { return host::run_program(argc, argv, outside::check_input_data); }
