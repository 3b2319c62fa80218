/*
 * Builds the library's objects around one machine and gets the messages, forms and pick lists
 * ready for use.
 */
#include "support/library.h"

namespace support {
namespace {

/// The directory as seen from the current one, so that it still holds after a change of
/// directory.
std::string from_here(const Dos& dos, std::string_view directory) {
  // The test for empty has to come first, since substr(1, 1) throws on an empty text. "C:BIN" does
  // not count as relative.
  const bool relative = !directory.empty() && !directory.starts_with('\\') &&
                        !directory.starts_with('/') && directory.substr(1, 1) != ":";
  if (!relative) return std::string(directory);
  const std::string here = dos.DO_GETDIR();
  // "BIN" in directory WORK of drive C becomes "C:\WORK\BIN", and in the root, where DO_GETDIR is
  // empty, "C:\BIN".
  return std::string{dos.DO_GETDRIVE(), ':', '\\'} + here + (here.empty() ? "" : "\\") +
         std::string(directory);
}

}  // namespace

// Members are built in the order of their declaration in the struct, so each must be declared
// after those it is given.
Library::Library(host::Machine& host_machine, Product product)
    : machine(host_machine),
      bios(machine.screen(), machine.keyboard()),
      screen(bios),
      keyboard(bios, screen),
      messages(machine.disk(), bios, screen, keyboard),
      forms(machine.disk(), bios, screen, keyboard, messages, product),
      dos(machine.disk(), machine.ports().printer()),
      files(machine.disk(), dos, forms),
      programs(machine.programs()),
      windows(machine.blocks(), screen),
      picks(machine.blocks(), screen, windows, programs),
      listing(machine, bios, dos, screen, keyboard),
      answers(machine.blocks()) {}

void Library::start(std::string_view program_directory) {
  messages.MS_INIT();
  forms.FM_START(program_directory);
  // Read after FM_START, so that the pick lists get the colours the started forms have.
  const FormAttributes& colours = forms.attributes();
  picks.GI_INIT(from_here(dos, program_directory),
                {colours.emphasis, colours.background, colours.input});
}

}  // namespace support
