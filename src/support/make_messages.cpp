// The build's tool that turns the message source into MSFILE.BL.

#include <iostream>

#include "host/machine.h"
#include "support/message_source.h"

namespace {

// Returns the exit status 1, so that a caller can report and leave in one statement.
int fail(const std::string& place, const std::string& reason) {
  std::cerr << place << ": " << reason << '\n';
  return 1;
}

host::DosError replace_file(host::Disk& disk, const std::string& path, const std::string& bytes) {
  auto file = disk.create_replacement(host::WritableName::as_told(path));
  if (!file) return file.error();
  const host::DosError error = file->write(bytes).error;
  // The close can fail too, and its error counts like one of the write; after a failed write, that
  // earlier error is the one returned.
  return failed(error) ? error : file->close();
}

int make_messages(host::Machine& machine, const host::Arguments& arguments) {
  if (arguments.size() != 2) return fail("usage", "make_messages SOURCE MSFILE.BL");
  const std::string& source = arguments[0];
  const std::string& target = arguments[1];
  const auto lines = machine.disk().read_lines(source);
  if (!lines) return fail(source, "cannot be read");
  try {
    // The whole source is compiled before the target is touched, so a refused source leaves the
    // old file as it was.
    const std::string bytes = support::compile_messages(*lines);
    return failed(replace_file(machine.disk(), target, bytes)) ? fail(target, "cannot be written")
                                                               : 0;
  } catch (const support::MessageSourceError& error) {
    return fail(source + ':' + std::to_string(error.line), error.what());
  }
}

}  // namespace

int main(int argc, char** argv) { return host::run_program(argc, argv, make_messages); }
