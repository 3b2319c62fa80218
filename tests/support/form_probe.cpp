// A form of one field, for trying the library in a terminal.

#include "support/library.h"

namespace {

using namespace support;

constexpr int form_message = 500;

void pick_printer(Library& library, TextInput& field) {
  PickList list = library.picks.GI_NEW();
  list.GI_SETWINDOW({.bottom = 6, .left = 4, .top = 1, .right = 30});
  list.GI_SETSOURCE(PickKind::file_extension, "TST");
  // A pick replaces the whole field, so its key and position return to their defaults; without a
  // pick the typed text stays.
  if (const auto result = list.GI_PICK().result) field = {.value = result->text};
  list.GI_CLOSE();
}

int probe(host::Machine& machine, const host::Arguments& arguments) {
  Library library(machine, brindleaf);
  library.start(CO_WORD(read_command_tail(machine, arguments, "PROBE_TAIL"), 1));
  library.forms.FM_MESSAGE(form_message);
  const KeySet exit{key::escape, key::f1, key::f2, key::f9};
  // Each round edits the value and position that the last one left, so asking for help loses
  // nothing. The first test relies on a new TextInput whose key is not Esc.
  for (TextInput field; field.key != key::escape;) {
    field = library.forms.FM_GETTEXT({3, 10}, exit, 12, field.value, field.position);
    if (field.key == key::f1) library.forms.FM_HELP(form_message);
    if (field.key == key::f2) pick_printer(library, field);
    if (field.key == key::f9) library.forms.FM_FATAL(7, 255, field.value);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return host::run_program(argc, argv, probe); }
