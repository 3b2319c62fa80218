#include "translator/translator_main.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/design_guard.h"
#include "console/design_hold.h"
#include "console/design_paths.h"
#include "console/pointer_file.h"
#include "console/source_journal.h"
#include "console/work_files.h"
#include "host/strings.h"
#include "translator/engine/driver.h"
#include "translator/formatter/formatter.h"
#include "translator/program_end.h"
#include "translator/upload_builder.h"

namespace translator {
namespace {

namespace work_file = console::work_file;
using host::WritableName;

constexpr std::string_view sorted_file = "OUT.SRT";
constexpr std::string_view formatted_file = "APPL.XMT";

struct FileNames {
  std::string_view input_data = work_file::input_data;
  /// In the program directory.
  std::string_view control = console::control_file_name;
  std::string_view translation = work_file::translation;
  std::string_view upload = "UPLOAD.XMT";
};

std::optional<FileNames> file_names_of(const host::Arguments& arguments) {
  if (arguments.empty()) return FileNames{};
  if (arguments.size() < 4) return std::nullopt;
  return FileNames{arguments[0], arguments[1], arguments[2], arguments[3]};
}

bool is_one_command_word(std::string_view name) {
  return !name.empty() && std::ranges::none_of(name, [](unsigned char c) {
    return c <= ' ' || c == '<' || c == '>' || c == '|';
  });
}

class Stages {
 public:
  Stages(console::Console& console, const FileNames& names)
      : console_(console),
        names_(names),
        work_files_(console),
        guards_(console::design_guards(console.disk, names.control)) {
    // Whether writing under a name would spoil a file that the run reads or deletes, or that the
    // design or the installation needs.
    guards_.upload.protect(names_.input_data);
    guards_.upload.protect(sorted_file);
  }

  void run() {
    if (finish_stopped_build()) return;
    console_.warnings.choose_warning_destination();
    console_.windows.open_progress_window();
    const WritableName input_data = checked_input_name();
    const WritableName upload = checked_upload_name();
    const bool translating = console_.disk.file_exists(names_.input_data);
    if (translating) prepare_application_statements(input_data);
    // A stop between the whole upload file and the end of its sources would leave sources that
    // make a later run's upload a part of this one's; so the stop waits for the sources to go, and
    // a power cut leaves the journal by which the next run deletes the rest.
    console_.machine.without_stops([&] {
      console::SourceJournal journal(console_, guards_.design);
      journal.open(sources_used_up(translating));
      const UploadSummary summary = build(upload);
      if (translating) {
        for (const auto name : {sorted_file, formatted_file}) {
          work_files_.discard(WritableName::own(name));
        }
        work_files_.discard(input_data);
        if (summary.dictionary_copied)
          work_files_.discard(WritableName::own(work_file::dictionary));
      } else {
        work_files_.discard_if_present(WritableName::own(work_file::dictionary));
      }
      work_files_.discard_if_present(WritableName::own(work_file::module_list));
      journal.close();
    });
    console_.cells.restore_cursor();
  }

 private:
  void prepare_application_statements(const WritableName& input_data) {
    const WritableName translation = checked_translation_name();
    translate(input_data, translation);
    sort();
    work_files_.discard(translation);
    format();
  }

  /// A run that was stopped while it deleted the sources of its whole upload file has left the
  /// upload done; this run deletes the rest of them and ends. Whether it did.
  bool finish_stopped_build() {
    if (console::SourceJournal(console_, guards_.design).resume() !=
        console::SourceJournal::Stopped::used_up) {
      return false;
    }
    console_.windows.open_progress_window();
    console_.progress("The upload file of a stopped run was whole; its sources are deleted now");
    console_.cells.restore_cursor();
    return true;
  }

  /// What the run deletes once the upload file has its name, as far as it is there now.
  std::vector<std::string> sources_used_up(bool translating) const {
    std::vector<std::string> sources;
    if (translating) {
      sources = {std::string(sorted_file), std::string(formatted_file),
                 std::string(names_.input_data)};
      // It is copied, and so deleted, when it holds a line.
      const auto dictionary = console_.disk.open(work_file::dictionary);
      const auto size = dictionary ? dictionary->size() : host::Result<std::int64_t>(0);
      if (size && *size > 0) sources.emplace_back(work_file::dictionary);
    } else if (console_.disk.file_exists(work_file::dictionary)) {
      sources.emplace_back(work_file::dictionary);
    }
    if (console_.disk.file_exists(work_file::module_list)) {
      sources.emplace_back(work_file::module_list);
    }
    return sources;
  }

  /// The input data is deleted once it is used.
  WritableName checked_input_name() {
    const std::string name(names_.input_data);
    auto checked = guards_.design.check(name);
    if (!checked) end_program(console_, exit_stage_failed, "Invalid input file name: " + name);
    return *std::move(checked);
  }

  /// The name also becomes part of the sort command.
  WritableName checked_translation_name() {
    const std::string name(names_.translation);
    auto checked = guards_.upload.check(name);
    if (!is_one_command_word(name) || !checked ||
        console::same_file(console_.disk, name, names_.upload)) {
      end_program(console_, exit_stage_failed, "Invalid translation file name: " + name);
    }
    return *std::move(checked);
  }

  WritableName checked_upload_name() {
    const std::string name(names_.upload);
    auto checked = guards_.upload.check(name);
    if (!checked || console::same_file(console_.disk, name, formatted_file)) {
      end_program(console_, exit_stage_failed, "Invalid upload file name: " + name);
    }
    return *std::move(checked);
  }

  std::string control_path() {
    using enum console::PointerFile::Failure;
    const console::PointerFile pointer = console::read_pointer_file(console_.disk);
    if (pointer.failure == opening) {
      end_program(console_, exit_cannot_start, "Unable to open BL.PTR, please try again");
    }
    if (pointer.failure == reading) {
      end_program(console_, exit_cannot_start, "Unable to read BL.PTR, please try again");
    }
    console_.errors.check(pointer.error, console::pointer_file_name);
    return pointer.path_of(names_.control);
  }

  void translate(const WritableName& input_data, const WritableName& translation) {
    const std::string control = control_path();
    console_.progress("Translating design...");
    if (!translate_design(console_, {control, input_data.path(), translation})) {
      end_program(console_, exit_stage_failed);
    }
  }

  void sort() {
    console_.progress("Sorting translations...");
    const std::string command =
        "SORT <" + std::string(names_.translation) + " >" + std::string(sorted_file);
    const auto status =
        console_.machine.programs().run(host::Programs::command_interpreter(), {"/C", command});
    const bool ran_and_failed = status && *status != 0;
    require(console_, ran_and_failed ? host::DosError::general_failure : status.error(),
            "SORT.EXE");
  }

  void format() {
    console_.progress("Formatting final translation...");
    if (!format_translation(console_, sorted_file, WritableName::own(formatted_file))) {
      end_program(console_, exit_stage_failed);
    }
  }

  UploadSummary build(const WritableName& upload) {
    console_.progress("Building Mainframe input file...");
    return build_upload_file(
        console_, {"REQUEST", work_file::dictionary, formatted_file, work_file::module_list},
        upload);
  }

  console::Console& console_;
  FileNames names_;
  console::WorkFiles work_files_;
  /// Built once, before anything is written.
  console::DesignGuards guards_;
};

}  // namespace

int translator_main(host::Machine& machine, const host::Arguments& arguments) {
  const auto names = file_names_of(arguments);
  if (!names) {
    machine.screen().print(
        "Usage: MERIDOC [INPUT-FILE CONTROL-FILE TRANSLATION-FILE UPLOAD-FILE]\n");
    return exit_cannot_start;
  }
  console::Console console(machine, console::StatusWait::unbuffered);
  const auto hold = console::hold_design(console);
  if (!hold) {
    return hold.error() == host::held_by_another ? console::exit_upload_running : exit_cannot_start;
  }
  Stages(console, *names).run();
  return 0;
}

}  // namespace translator
