// q57 creates a design directory: q57 PROGRAM-DIRECTORY ADDRESS

#include <optional>

#include "setup/q57_directories.h"

namespace setup {
namespace {

using namespace support;

constexpr char answer_slot = '1';

constexpr int directory_form = 296;
constexpr int not_created = 300;

enum Field { path_field = 1, description_field };

class DirectoryForm : FieldForm {
 public:
  explicit DirectoryForm(Library& library)
      : FieldForm(library.forms, directory_form, FM_LAYOUT("03,05", "27,27", "11,40", "01,00")),
        library_(library),
        path_(FS_MAKEPATH({.drive = library.dos.DO_GETDRIVE(), .directory = "\\"})) {}

  /// Shows the form with the values that it had last; false after Esc.
  bool ND_FORM() {
    show();
    show_field(path_field, path_);
    show_field(description_field, description_);
    field_ = path_field;
    return fill_in();
  }

  const std::string& path() const { return path_; }
  const std::string& description() const { return description_; }

 private:
  KeyCode edit() override {
    return field_ == path_field ? edit_text(path_, characters::path) : edit_free_text(description_);
  }

  Refusal check(int field) override {
    return field == path_field ? ND_VALIDATE(library_, path_) : Refusal{};
  }

  Library& library_;
  std::string path_;
  std::string description_;
};

int ND_MAIN(host::Machine& machine, const host::Arguments& arguments) {
  Library library(machine, brindleaf);
  const std::string tail = read_command_tail(machine, arguments, "PARAMETER_STRING");
  const std::string address_word = CO_WORD(tail, 2);
  if (address_word.empty()) library.forms.FM_FATAL(1, 0, "Invalid number of parameters supplied.");
  library.answers.MN_ATTACH(address_word);
  library.answers.MN_PUTSLOT(answer_slot, "");
  library.start(CO_WORD(tail, 1));

  DirectoryForm form(library);
  while (form.ND_FORM()) {
    // A stop that is heeded comes only once the directory is made and NEWDIR.XMT names it. After
    // a power cut the next run finishes the work.
    std::optional<std::string> made;
    machine.without_stops([&] {
      auto directory = ND_CREATEDIR(library, form.path());
      if (!directory) return;
      ND_WRITENEWDIR(*directory, form.description());
      library.answers.MN_PUTSLOT(answer_slot, directory->full_path());
      made = directory->full_path();
    });
    if (made) break;
    library.forms.FM_ERROR(not_created);
  }
  return 0;
}

}  // namespace
}  // namespace setup

int main(int argc, char** argv) { return host::run_program(argc, argv, setup::ND_MAIN); }
