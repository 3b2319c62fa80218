/*
 * Runs the dialogue in which a printer is chosen, and starts its installation. SP_PRINTERFORM
 * moves to the program directory, reads the installed printer, lets PrinterForm edit a copy of it,
 * and goes back to the design directory after acceptance and Esc alike. Naming a printer loads its
 * set-up file into the form, which settles the quality and whether that field is there at all.
 * PARAMS.DAT is held only after the form has closed, not while the user is typing.
 */
#include "setup/q6301b_printer_form.h"

#include <optional>

#include "setup/parameter_hold.h"
#include "setup/q6301b_printer_files.h"
#include "setup/q63_errors.h"
#include "support/field_form.h"

namespace setup {
namespace {

using namespace support;

constexpr int printer_form = 351;
constexpr int keys_with_list = 353;
constexpr int unknown_printer = 354;
constexpr int keys_without_list = 357;
constexpr int invalid_page_length = 366;

// Numbered from 1, in the order of the columns of figures given to FM_LAYOUT.
enum Field { name_field = 1, page_length_field, quality_field };

/// None after Esc.
std::optional<std::string> SP_PICKPRINTER(Picks& picks) {
  PickList list = picks.GI_NEW();
  list.GI_SETWINDOW({.bottom = 19, .left = 24, .top = 10, .right = 56});
  list.GI_SETSOURCE(PickKind::file_extension, draft_setup_extension);
  const Picked picked = list.GI_PICK();
  // Closed before the result is looked at, so that Esc takes the list off too.
  list.GI_CLOSE();
  if (!picked.result) return std::nullopt;
  return picked.result->text;
}

// Edits printer_, which starts as the installed printer. A name that passes its check replaces all
// three values at once, so the page length and the quality are entered after the name.
class PrinterForm : FieldForm {
 public:
  PrinterForm(Library& library, const Printer& installed)
      : FieldForm(library.forms, printer_form,
                  FM_LAYOUT("02,04,06", "40,40,40", "08,02,01", "01,01,01"), {key::f2}),
        library_(library),
        installed_(installed),
        printer_(installed) {}

  /// None after Esc.
  std::optional<Printer> run() {
    show();
    SP_SHOWPRINTER();
    if (!fill_in()) return std::nullopt;
    return printer_;
  }

 private:
  void SP_SHOWPRINTER() {
    constexpr std::string_view quality_label = "(D)raft or (N)LQ: ";
    show_field(name_field, printer_.name);
    show_field(page_length_field, printer_.page_length);
    const Position at = FM_FIELDDEF(layout_, quality_field).at;
    if (printer_.has_quality()) {
      // The label ends just before the field: it has 18 characters, so for a field at column 40 it
      // starts at column 22.
      forms_.FM_WRITE({at.row, at.column - static_cast<int>(quality_label.size())},
                      forms_.attributes().background, quality_label);
      forms_.FM_SHOWCHAR(at, forms_.attributes().input, printer_.quality);
    } else {
      // Removes the label and the letter that a previously named printer may have left on this
      // row.
      forms_.FM_CLEARLINE(at.row);
    }
  }

  KeyCode edit() override {
    forms_.FM_MESSAGE(field_ == name_field ? keys_with_list : keys_without_list);
    if (field_ == name_field) return edit_text(printer_.name, characters::letters_and_digits);
    if (field_ == page_length_field) return edit_text(printer_.page_length, characters::digits);
    return edit_choice(printer_.quality, "DN");
  }

  bool RP_PICKOBJECT() override {
    if (field_ != name_field) {
      forms_.FM_BEEP();
      return false;
    }
    const auto name = SP_PICKPRINTER(library_.picks);
    if (!name) return false;
    // Set before take_setup_file(), which looks the printer up by this field.
    printer_.name = *name;
    show_field(name_field, *name);
    // A name that fails here fails the field's check too, which tells the user.
    take_setup_file();
    return true;
  }

  // The check of the name also changes the form: on success take_setup_file() has put in the
  // file's values. An empty name is caught first, to get its own message. An empty Refusal lets
  // the field pass.
  Refusal check(int field) override {
    if (field == name_field && printer_.name.empty()) return message::field_required;
    if (field == name_field && !take_setup_file()) return unknown_printer;
    if (field == page_length_field && !is_page_length(printer_.page_length)) {
      return invalid_page_length;
    }
    return {};
  }

  /// No check, since that of the name would undo the page length and the quality.
  void left_backwards() override {}

  // Without a quality the form ends at the page length, so the cleared third field is not visited.
  int last_field() const override {
    return printer_.has_quality() ? quality_field : page_length_field;
  }

  /// Starts again from what the named printer's set-up file says; false if it cannot be used.
  bool take_setup_file() {
    // Looked for first, because SP_READSPEC ends the program when it cannot read the file, whereas
    // a mistyped name should only be refused.
    if (!SP_SPECEXISTS(library_.dos, printer_.name)) return false;
    const Printer described = SP_READSPEC(library_, printer_.name);
    // The file's own PN line may differ from the name typed. It is the one kept, and later becomes
    // part of file names and a command line, so it is checked as well.
    if (!is_printer_name(described.name)) return false;
    // The page length goes back to the installed one, since a set-up file's page length is not
    // used.
    printer_ = {described.name, installed_.page_length, described.quality};
    SP_SHOWPRINTER();
    return true;
  }

  Library& library_;
  const Printer installed_;
  Printer printer_;
};

void SP_SELECTDRIVE(host::Disk& disk, char letter) { static_cast<void>(disk.select_drive(letter)); }

void change_to(Library& library, std::string_view directory, const FatalError& error) {
  // Only a path such as "C:\DIR" selects a drive; one without a colon in second place stays on the
  // current drive.
  if (directory.substr(0, 2).ends_with(':')) SP_SELECTDRIVE(library.machine.disk(), directory[0]);
  if (failed(library.dos.DO_CHDIR(directory))) stop(library.forms, error);
}

std::string current_directory(const Dos& dos) {
  return FS_MAKEPATH({.drive = dos.DO_GETDRIVE(), .directory = '\\' + dos.DO_GETDIR()});
}

}  // namespace

FormEnd SP_PRINTERFORM(Library& library, std::string_view program_directory) {
  Forms& forms = library.forms;
  // Taken before the first change of directory, with drive and full path, so that the way back
  // does not depend on where the program is by then.
  const std::string design_directory = current_directory(library.dos);
  change_to(library, program_directory, fatal::entering_programs);

  const Printer installed = SP_READPRINTER(library);
  const std::optional<Printer> chosen = PrinterForm(library, installed).run();
  if (chosen) {
    // Lives to the end of this block, so the comparison and the installation fall under one hold
    // and no change can come between them.
    const host::Hold kept = keep_parameters(library, ".");
    // Compared with PARAMS.DAT as it is now, which another design may have changed meanwhile.
    if (*chosen != SP_READPRINTER(library)) {
      forms.FM_WRITE({message_row, 0}, forms.attributes().notice, "Working ...");
      SP_PRINTERSETUP(library, *chosen, kept);
    }
  }

  // Reached after Esc, after an installation and when nothing differed; the last two both count as
  // accepted.
  change_to(library, design_directory,
            chosen ? fatal::returning_at_end : fatal::returning_on_escape);
  return chosen ? FormEnd::accepted : FormEnd::escaped;
}

}  // namespace setup
