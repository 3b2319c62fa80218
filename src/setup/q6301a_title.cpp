/*
 * Reads and rewrites the three-line pointer file and lets the user edit its third line, the
 * listing title. The editing loop works on its own copy of the pointer data and writes the whole
 * file at each accepted title, so the first two lines go back as they were read. A disk error on
 * either way ends in file_error_stop.
 */
#include "setup/q6301a_title.h"

#include "support/field_form.h"

namespace setup {
namespace {

using namespace support;

constexpr int title_form = 371;
constexpr FormField title_field{{5, 20}, 40};
constexpr KeySet exit_keys = form_keys::accepting | KeySet{key::escape, key::f1};

void SP_SHOWHEADING(Forms& forms, std::string_view title) {
  forms.FM_MESSAGE(title_form);
  forms.show_field(title_field, title);
}

std::string SP_GETHEADING(Library& library, std::string_view path, PointerFile pointer) {
  Forms& forms = library.forms;
  std::string stored;
  for (TextInput title{.value = pointer.listing_title};;) {
    // Value and cursor position go back in, so editing resumes where it was after help or an
    // error.
    title = forms.FM_GETTEXT(title_field.at, exit_keys, title_field.length, title.value,
                             title.position);
    // Does not undo a title that an earlier round has written; that one is returned.
    if (title.key == key::escape) return stored;
    if (title.key == key::f1) {
      forms.FM_HELP(title_form);
    } else if (title.empty) {
      forms.FM_ERROR(message::field_required);
    } else {
      pointer.listing_title = title.value;
      SP_WRITEPOINTER(library, path, pointer);
      stored = title.value;
      // Any other accepting key stores the title too, but stays in the field.
      if (title.key == key::enter || title.key == key::f9) return stored;
    }
  }
}

}  // namespace

PointerFile SP_READPOINTER(Library& library, std::string_view path) {
  PointerFile pointer = read_pointer_file(library.machine.disk(), path);
  if (failed(pointer.reading_error())) file_error_stop(library.bios, path, pointer.reading_error());
  // Cuts the title to what an answer slot can hold; a shorter or empty one passes unchanged.
  pointer.listing_title = pointer.listing_title.substr(0, ParameterBlock::slot_capacity);
  return pointer;
}

void SP_WRITEPOINTER(Library& library, std::string_view path, const PointerFile& pointer) {
  const host::DosError error = library.machine.disk().replace_lines(
      host::WritableName::own(path),
      {pointer.first_line, pointer.second_line, pointer.listing_title});
  if (failed(error)) file_error_stop(library.bios, path, error);
}

std::string SP_EDITHEADING(Library& library, std::string_view path, const PointerFile& pointer) {
  SP_SHOWHEADING(library.forms, pointer.listing_title);
  return SP_GETHEADING(library, path, pointer);
}

}  // namespace setup
