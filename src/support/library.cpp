#include "support/library.h"

namespace support {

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
  const FormAttributes& colours = forms.attributes();
  picks.GI_INIT(program_directory, {colours.emphasis, colours.background, colours.input});
}

}  // namespace support
