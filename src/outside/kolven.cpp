// KOLVEN brings a parameter file up to date from a printer's set-up file.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "host/machine.h"
#include "support/parameters.h"

namespace outside {
namespace {

constexpr int exit_failed = 1;

constexpr std::array<std::string_view, 20> printer_keys{"PN", "PQ", "PL", "PC", "PT", "PI", "PX",
                                                        "TF", "NL", "BO", "BX", "UO", "UX", "CO",
                                                        "CX", "DO", "DX", "EO", "EX", "NT"};

bool is_printer_line(std::string_view line) {
  // The first two characters decide, in capitals only. An empty or shorter line gives a shorter
  // piece, which equals no key.
  return std::ranges::count(printer_keys, line.substr(0, 2)) > 0;
}

/// Where the file lies; the current directory for a bare name.
std::string directory_of(const std::string& path) {
  const std::size_t end = path.find_last_of("\\/:");
  if (end == std::string::npos) return ".";
  // "C:X.PRM" lies in the current directory of drive C, which is "C:.".
  if (path[end] == ':') return path.substr(0, end + 1) + ".";
  // A root keeps its backslash: "C:\X.PRM" gives "C:\", while "C:\D\X.PRM" gives "C:\D". Without
  // it, "C:" would mean the drive's current directory.
  return end == 0 || path[end - 1] == ':' ? path.substr(0, end + 1) : path.substr(0, end);
}

int give_up(host::Machine& machine, const std::string& what, host::DosError error) {
  machine.screen().print("KOLVEN: cannot " + what + " (DOS error " +
                         std::to_string(host::number(error)) + ")\n");
  return exit_failed;
}

int update_parameters(host::Machine& machine, const host::Arguments& arguments) {
  if (arguments.size() != 2) {
    machine.screen().print("Usage: KOLVEN parameter-file set-up-file\n");
    return exit_failed;
  }
  const std::string& parameter_file = arguments[0];
  const std::string& setup_file = arguments[1];

  // Taken before the file is read and held in a local until the function returns, so that reading,
  // changing and replacing count as one step to other programs that ask for the same hold.
  const auto kept = support::hold_parameters(machine, directory_of(parameter_file), [&] {
    machine.screen().print("KOLVEN: waiting for another program to finish with " + parameter_file +
                           "\n");
  });
  // This error needs its own message and has to be tested before the general case, which would
  // catch it too.
  if (!kept && kept.error() == host::no_locks) {
    machine.screen().print("KOLVEN: the disk of " + parameter_file +
                           " cannot lock files to keep it from other programs\n");
    return exit_failed;
  }
  if (!kept) return give_up(machine, "keep " + parameter_file + " to itself", kept.error());

  auto parameters = machine.disk().read_lines(parameter_file);
  if (!parameters) return give_up(machine, "read " + parameter_file, parameters.error());
  // Both files are read before anything is written, so a missing set-up file leaves the parameter
  // file as it was.
  const auto setup = machine.disk().read_lines(setup_file);
  if (!setup) return give_up(machine, "read " + setup_file, setup.error());

  // Lines are applied in the order of the set-up file, and those without a printer key are passed
  // over.
  for (const std::string& line : *setup) {
    if (is_printer_line(line)) support::set_parameter(*parameters, line);
  }
  const host::DosError error =
      machine.disk().replace_lines(host::WritableName::as_told(parameter_file), *parameters);
  return host::failed(error) ? give_up(machine, "write " + parameter_file, error) : 0;
}

}  // namespace
}  // namespace outside

int main(int argc, char** argv) {
  return host::run_program(argc, argv, outside::update_parameters);
}
