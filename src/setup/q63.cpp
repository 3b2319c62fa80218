// Q63, the system-parameters program: Q63 POINTER-FILE OPTION ADDRESS

#include "setup/q6301a_title.h"
#include "setup/q6301b_printer_form.h"
#include "setup/q6301c_colours.h"
#include "setup/q63_errors.h"

namespace setup {
namespace {

using namespace support;

constexpr char answer_slot = '1';

int SP_MAIN(host::Machine& machine, const host::Arguments& arguments) {
  Library library(machine, brindleaf);
  const std::string tail = read_command_tail(machine, arguments, "LAST_PARM");
  const std::string pointer_path = CO_WORD(tail, 1);
  if (pointer_path.empty()) stop(library.forms, fatal::no_pointer_file_word);
  // Read before library.start, because the program directory that start needs is known only from
  // this file.
  const PointerFile pointer = SP_READPOINTER(library, pointer_path);
  library.start(pointer.program_directory);

  // Only the first character of the word counts, so a second word of ABC runs option A.
  const char option = CO_WORD(tail, 2)[0];
  if (!KeySet::of("ABC").contains(option)) stop(library.forms, fatal::invalid_option);
  const std::string address_word = CO_WORD(tail, 3);
  if (address_word.empty()) stop(library.forms, fatal::no_address_word);
  library.answers.MN_ATTACH(address_word);
  // Emptied before any option runs, so that leaving the printer form without accepting it does not
  // hand back an old answer.
  library.answers.MN_PUTSLOT(answer_slot, "");

  if (option == 'A') {
    library.answers.MN_PUTSLOT(answer_slot, SP_EDITHEADING(library, pointer_path, pointer));
  } else if (option == 'C') {
    SP_COLOURS(library, pointer.program_directory);
  } else if (SP_PRINTERFORM(library, pointer.program_directory) == FormEnd::accepted) {
    library.answers.MN_PUTSLOT(answer_slot, "Set by Q63 (option B).");
  }
  return 0;
}

}  // namespace
}  // namespace setup

int main(int argc, char** argv) { return host::run_program(argc, argv, setup::SP_MAIN); }
