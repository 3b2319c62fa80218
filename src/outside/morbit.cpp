// MORBIT turns the design statements of a pending upload into the translator's input data.

#include <string>
#include <string_view>

#include "host/machine.h"
#include "host/strings.h"

namespace outside {
namespace {

constexpr int exit_failed = 1;
constexpr std::string_view statement_file = "VEP.XMT";
constexpr std::string_view input_data_file = "HALVORNE.001";

int give_up(host::Machine& machine, std::string_view action, std::string_view file,
            host::DosError error) {
  machine.screen().print("MORBIT: cannot " + std::string(action) + " " + std::string(file) +
                         " (DOS error " + std::to_string(host::number(error)) + ")\n");
  return exit_failed;
}

/// Leaves out the layout: indentation, empty lines and the remarks, which begin with '*'.
void copy_statements(host::TextReader& from, host::TextWriter& to) {
  // A read error ends this loop just as the end of the file does, so prepare_upload asks the
  // reader for its error afterwards.
  while (const auto line = from.read_line()) {
    // The trim comes before the test for '*', so an indented remark such as "   * note" is dropped
    // too. What is written is the trimmed text.
    const std::string_view statement = host::trim(*line, " \t");
    if (!statement.empty() && !statement.starts_with('*')) to.write_line(statement);
  }
}

int prepare_upload(host::Machine& machine, const host::Arguments& arguments) {
  // Exactly one argument is accepted, "U" or "u". Anything else gets the usage line before a file
  // is opened.
  if (arguments.size() != 1 || !host::equal_ignoring_case(arguments[0], "U")) {
    machine.screen().print("Usage: MORBIT U\n");
    return exit_failed;
  }
  // The statements are opened first, so a missing VEP.XMT ends the run before the replacement of
  // the input data is begun.
  auto statements = machine.disk().open_text(statement_file);
  if (!statements) return give_up(machine, "read", statement_file, statements.error());
  auto file = machine.disk().create_replacement(host::WritableName::own(input_data_file),
                                                host::Links::replace);
  if (!file) return give_up(machine, "write", input_data_file, file.error());

  host::TextWriter input_data(*std::move(file));
  copy_statements(*statements, input_data);
  // This check has to come before close(): without it, statements cut short by a read error would
  // be closed and reported as a success.
  if (host::failed(statements->error())) {
    return give_up(machine, "read", statement_file, statements->error());
  }
  // copy_statements doesn't look at the outcome of its writes, so the result of close() decides
  // whether the input data counts as written.
  const host::DosError error = input_data.close();
  return host::failed(error) ? give_up(machine, "write", input_data_file, error) : 0;
}

}  // namespace
}  // namespace outside

int main(int argc, char** argv) { return host::run_program(argc, argv, outside::prepare_upload); }
