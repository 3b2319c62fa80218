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
        dos_(library.dos),
        path_(FS_MAKEPATH({.drive = dos_.DO_GETDRIVE(), .directory = "\\"})) {}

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
    return field == path_field ? ND_VALIDATE(dos_, path_) : Refusal{};
  }

  Dos& dos_;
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
    // A stop between the new directory and its note would leave a directory that the next run
    // refuses as taken, with no note of it.
    std::optional<std::string> made;
    machine.without_stops([&] {
      const auto full_path = ND_CREATEDIR(library.files, form.path());
      if (!full_path) return;
      ND_WRITENEWDIR(machine.disk(), *full_path, form.description());
      library.answers.MN_PUTSLOT(answer_slot, *full_path);
      made = *full_path;
    });
    if (made) break;
    library.forms.FM_ERROR(not_created);
  }
  return 0;
}

}  // namespace
}  // namespace setup

int main(int argc, char** argv) { return host::run_program(argc, argv, setup::ND_MAIN); }
