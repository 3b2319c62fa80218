#include "upload/upload_driver.h"

#include <array>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/design_guard.h"
#include "console/design_hold.h"
#include "console/design_paths.h"
#include "console/error_handler.h"
#include "console/source_journal.h"
#include "console/store_journal.h"
#include "console/upload_end_line.h"
#include "console/work_files.h"
#include "host/strings.h"

namespace upload {
namespace {

namespace work_file = console::work_file;
using console::StoreJournal;
using host::WritableName;

constexpr std::array deletion_list{work_file::dictionary, work_file::design_statements,
                                   work_file::module_list, work_file::target_name,
                                   work_file::file_list};

/// A name that the upload may not be stored under ends the run with this code.
constexpr int exit_refused = console::exit_fatal;

/// Each step that cannot let the chain go on has told the user why.
class UploadDriver {
 public:
  /// MERIDOC shares the hold on the design.
  UploadDriver(console::Console& console, const host::Hold& design)
      : console_(console),
        disk_(console.disk),
        work_files_(console),
        journal_(console),
        design_(design) {}

  /// The exit code.
  int run() {
    if (journal_.state() == StoreJournal::State::open) return finish_stopped_store();
    if (!disk_.file_exists(work_file::target_name)) return 0;
    // The target is known before MORBIT starts, so that a refused one changes nothing.
    const auto target_name = read_target_name();
    if (!target_name) return 0;
    const auto target = checked_target(*target_name);
    if (!target) return exit_refused;
    if (disk_.file_exists(work_file::design_statements) && !prepare_input_data()) return 0;
    if (!can_store_as(*target_name)) return 0;
    const auto upload_file = create_unique_file();
    if (!upload_file || !journal_.open(upload_file->path(), *target_name)) return 0;

    // Once MERIDOC has ended well its sources are gone, so a stop must wait for the store.
    host::Result<host::StatusWord> code = host::DosError::none;
    bool written = false;
    host::DosError stored = host::DosError::none;
    console_.machine.without_stops([&] {
      code = translate(upload_file->path());
      const bool complete = console::is_complete_upload(disk_, upload_file->path());
      written = code && *code == 0 && complete;
      if (written) stored = disk_.rename_over(*upload_file, *target);
      if (written && failed(stored)) return;
      if (written) discard_work_files(*target_name);
      // MERIDOC may have ended badly once the upload was complete, as it deleted its sources.
      if (written || !complete) journal_.close();
    });
    if (!code) {
      console_.status.status_message("MERIDOC cannot be found");
    } else if (*code == console::exit_cancelled) {
      discard_work_files(*target_name);
    } else if (*code != 0) {
      console_.status.status_message("MERIDOC return error:" + std::to_string(*code));
    } else if (!written) {
      work_files_.discard_if_present(*upload_file);
      console_.status.status_message("Nothing to upload; " + *target_name + " was not written");
    } else {
      report_store(stored, upload_file->path(), *target_name);
    }
    return 0;
  }

 private:
  bool prepare_input_data() { return run_outside("MORBIT", {"U"}) && run_outside("TRELLISK", {}); }

  bool run_outside(const std::string& program, const host::Arguments& arguments) {
    const auto code = console_.machine.programs().search_and_run(program + ".EXE", arguments);
    if (!code) {
      console_.status.status_message(program + ".EXE cannot be found");
    } else if (*code != 0) {
      console_.status.status_message(program + " return error: " + std::to_string(*code));
    }
    return code && *code == 0;
  }

  std::optional<std::string> read_target_name() {
    auto file = disk_.open_text(work_file::target_name);
    if (!console_.errors.check(file.error(), work_file::target_name)) return std::nullopt;
    const auto line = file->read_line();
    if (!console_.errors.check(file->error(), work_file::target_name)) return std::nullopt;
    console_.errors.check(file->close(), work_file::target_name);
    // Blanks at the end are no part of a DOS name.
    return std::string(host::trim_right(line.value_or("")));
  }

  /// The run's guards, built once as they are first needed. The upload's refuses what the upload
  /// may never be stored over nor delete: a file that the design, the installation or the chain
  /// needs.
  const console::DesignGuards& guards() {
    if (!guards_) {
      guards_.emplace(console::design_guards(disk_, console::control_file_name));
      guards_->upload.protect(work_file::translation);
    }
    return *guards_;
  }

  std::optional<WritableName> checked_target(const std::string& target) {
    auto checked = guards().upload.check(target);
    if (!checked) {
      console_.status.status_message("The upload target is a file that the design needs", target);
    }
    return checked;
  }

  /// Asked beforehand, because MERIDOC deletes what the upload is made from.
  bool can_store_as(const std::string& target) {
    if (host::trim(target).empty()) {
      console_.status.status_message("No upload target is named", work_file::target_name);
    } else if (!disk_.host_path(target)) {
      console_.status.status_message("The upload target's directory does not exist", target);
    } else if (disk_.directory_exists(target)) {
      console_.status.status_message("The upload target is a directory", target);
    } else if (disk_.takes_no_file(target)) {
      console_.status.status_message("The upload target is not a plain file", target);
    } else {
      return true;
    }
    return false;
  }

  std::optional<WritableName> create_unique_file() {
    std::string directory = disk_.current_drive() + (":\\" + disk_.current_directory());
    if (!directory.ends_with('\\')) directory += '\\';
    const auto name = disk_.create_unique(directory);
    if (!console_.errors.check(name.error(), directory)) return std::nullopt;
    return WritableName::own(*name);
  }

  host::Result<host::StatusWord> translate(const std::string& upload_file) {
    return console_.machine.programs().search_and_run(
        "MERIDOC.EXE",
        {std::string(work_file::input_data), std::string(console::control_file_name),
         std::string(work_file::translation), upload_file},
        {.holds = {&design_}});
  }

  void report_store(host::DosError error, const std::string& upload_file,
                    const std::string& target) {
    console_.windows.open_progress_window();
    if (failed(error)) {
      // Said first, since the error handler may end the program.
      console_.progress("The complete upload is in " + upload_file);
      console_.errors.catastrophic_error(error, target);
      return;
    }
    console_.progress("Upload Request data saved in " + target);
    console_.status.status_message("Press ENTER to continue ");
    console_.cells.restore_cursor();
  }

  /// Finishes what a run that was stopped after MERIDOC's start left undone, and gives the exit
  /// code. A run that finds nothing stored goes on to an upload of its own.
  int finish_stopped_store() {
    const auto entry = journal_.entry();
    if (!entry) return 0;
    if (entry->upload_file.empty()) {
      journal_.close();
      return run();
    }
    // A full name of a file in this directory, as an older journal may give, counts as its name.
    const std::string upload_name = console::design_relative(disk_, entry->upload_file);
    const bool store = disk_.file_exists(upload_name);
    // A file elsewhere is another design's, as in a copy of this one.
    if (!console::is_plain_name(upload_name) ||
        (store && !console::is_own_file(disk_, upload_name))) {
      console_.status.status_message("The upload file is not in the design directory", upload_name);
      return 0;
    }
    const auto upload_file = guards().upload.check(upload_name);
    if (!upload_file) {
      console_.status.status_message("The upload file is a file that the design needs",
                                     upload_name);
      return 0;
    }
    if (store && !console::is_complete_upload(disk_, upload_name)) {
      // MERIDOC was stopped before its upload file was whole, and so before it used anything up.
      console::SourceJournal(console_, guards().design).resume();
      work_files_.discard_if_present(*upload_file);
      journal_.close();
      return run();
    }
    const std::string& target_name = entry->target;
    const auto target = store ? checked_target(target_name) : std::nullopt;
    if (store && !target) return exit_refused;
    host::DosError stored = host::DosError::none;
    console_.machine.without_stops([&] {
      if (store) stored = disk_.rename_over(*upload_file, *target);
      if (failed(stored)) return;
      console::SourceJournal(console_, guards().design).finish();
      discard_work_files(target_name);
      journal_.close();
    });
    if (store) report_store(stored, upload_name, target_name);
    return 0;
  }

  /// The target is spared even if it has a work file's name.
  void discard_work_files(const std::string& target) {
    for (const std::string_view name : deletion_list) {
      if (!console::same_file(disk_, name, target)) {
        work_files_.discard_if_present(WritableName::own(name));
      }
    }
  }

  console::Console& console_;
  host::Disk& disk_;
  console::WorkFiles work_files_;
  StoreJournal journal_;
  const host::Hold& design_;
  /// Built once a run, as it is first needed.
  std::optional<console::DesignGuards> guards_;
};

}  // namespace

int upload_driver_main(host::Machine& machine, const host::Arguments& /*arguments*/) {
  console::Console console(machine, console::StatusWait::buffered);
  const auto hold = console::hold_design(console);
  if (!hold) {
    return hold.error() == host::held_by_another ? console::exit_upload_running
                                                 : console::exit_fatal;
  }
  return UploadDriver(console, *hold).run();
}

}  // namespace upload
