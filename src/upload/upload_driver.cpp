#include "upload/upload_driver.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/design_hold.h"
#include "console/work_files.h"
#include "host/strings.h"

namespace upload {
namespace {

namespace work_file = console::work_file;

constexpr std::string_view target_name_file = "OUTPUT.XMT";
constexpr std::string_view design_statements = "VEP.XMT";
constexpr std::array deletion_list{work_file::dictionary, design_statements, work_file::module_list,
                                   target_name_file, work_file::file_list};
/// What MERIDOC deletes once the upload file is closed.
constexpr std::array translator_leftovers{work_file::input_data, std::string_view("OUT.SRT"),
                                          std::string_view("APPL.XMT")};

/// Lives while MERIDOC may have used up the sources of an upload that is not stored yet: the unique
/// file's name and the target's.
constexpr std::string_view store_journal = "STORE.XMT";

/// MERIDOC writes the end line last, without a line end: "/EOD " and seven digits.
bool is_complete_upload(host::Disk& disk, const std::string& name) {
  constexpr std::string_view end_line = "\n/EOD 0000000";
  constexpr std::size_t digits = 7;
  auto file = disk.open(name);
  if (!file) return false;
  const auto size = file->size();
  const auto length = static_cast<std::int64_t>(end_line.size());
  if (!size || *size < length || failed(file->seek(*size - length))) return false;
  const auto tail = file->read(end_line.size());
  return tail && tail->size() == end_line.size() &&
         tail->starts_with(end_line.substr(0, end_line.size() - digits)) &&
         std::ranges::all_of(tail->substr(end_line.size() - digits),
                             [](unsigned char c) { return std::isdigit(c) != 0; });
}

/// Each step that cannot let the chain go on has told the user why.
class UploadDriver {
 public:
  /// MERIDOC shares the hold on the design.
  UploadDriver(console::Console& console, const host::Hold& design)
      : console_(console), disk_(console.disk), work_files_(console), design_(design) {}

  void run() {
    if (!finish_stopped_store()) return;
    if (!disk_.file_exists(target_name_file)) return;
    if (disk_.file_exists(design_statements) && !prepare_input_data()) return;
    const auto target = read_target_name();
    if (!target || !can_store_as(*target)) return;
    const auto upload_file = create_unique_file();
    if (!upload_file) return;

    if (!console_.errors.check(write_journal(*upload_file, *target), store_journal)) return;
    // Once MERIDOC has ended well its sources are gone, so a stop must wait for the store.
    host::Result<host::StatusWord> code = host::DosError::none;
    bool written = false;
    host::DosError stored = host::DosError::none;
    console_.machine.without_stops([&] {
      code = translate(*upload_file);
      written = code && *code == 0 && disk_.file_exists(*upload_file);
      if (written) stored = disk_.rename_over(*upload_file, *target);
      if (written && failed(stored)) return;
      if (written) discard_work_files(*target);
      // MERIDOC may have ended badly once the upload was complete, as it deleted its sources.
      if (written || !is_complete_upload(disk_, *upload_file)) forget_store();
    });
    if (!code) {
      console_.status.status_message("MERIDOC cannot be found");
    } else if (*code == console::exit_cancelled) {
      discard_work_files(*target);
    } else if (*code != 0) {
      console_.status.status_message("MERIDOC return error:" + std::to_string(*code));
    } else if (!written) {
      console_.status.status_message("Nothing to upload; " + *target + " was not written");
    } else {
      report_store(stored, *upload_file, *target);
    }
  }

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
    auto file = disk_.open_text(target_name_file);
    if (!console_.errors.check(file.error(), target_name_file)) return std::nullopt;
    const auto line = file->read_line();
    if (!console_.errors.check(file->error(), target_name_file)) return std::nullopt;
    console_.errors.check(file->close(), target_name_file);
    // Blanks at the end are no part of a DOS name.
    return std::string(host::trim_right(line.value_or("")));
  }

  /// Asked beforehand, because MERIDOC deletes what the upload is made from.
  bool can_store_as(const std::string& target) {
    if (host::trim(target).empty()) {
      console_.status.status_message("No upload target is named", target_name_file);
    } else if (!disk_.host_path(target)) {
      console_.status.status_message("The upload target's directory does not exist", target);
    } else if (disk_.directory_exists(target)) {
      console_.status.status_message("The upload target is a directory", target);
    } else {
      return true;
    }
    return false;
  }

  std::optional<std::string> create_unique_file() {
    std::string directory = disk_.current_drive() + (":\\" + disk_.current_directory());
    if (!directory.ends_with('\\')) directory += '\\';
    const auto name = disk_.create_unique(directory);
    if (!console_.errors.check(name.error(), directory)) return std::nullopt;
    return *name;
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

  /// Finishes what a run that was stopped after MERIDOC left undone, and says whether this run
  /// goes on to an upload of its own.
  bool finish_stopped_store() {
    if (!disk_.file_exists(store_journal)) return true;
    const auto lines = disk_.read_lines(store_journal);
    if (!console_.errors.check(lines.error(), store_journal)) return false;
    if (lines->size() < 2) {
      forget_store();
      return true;
    }
    const std::string& upload_file = (*lines)[0];
    const std::string& target = (*lines)[1];
    if (disk_.file_exists(upload_file) && !is_complete_upload(disk_, upload_file)) {
      // MERIDOC was stopped before it used anything up.
      work_files_.discard_if_present(upload_file);
      forget_store();
      return true;
    }
    host::DosError stored = host::DosError::none;
    const bool store = disk_.file_exists(upload_file);
    console_.machine.without_stops([&] {
      if (store) stored = disk_.rename_over(upload_file, target);
      if (failed(stored)) return;
      discard_work_files(target);
      for (const std::string_view name : translator_leftovers) work_files_.discard_if_present(name);
      forget_store();
    });
    if (store) report_store(stored, upload_file, target);
    return false;
  }

  host::DosError write_journal(const std::string& upload_file, const std::string& target) {
    auto file = disk_.create_replacement(store_journal, host::Links::replace);
    if (!file) return file.error();
    host::TextWriter journal(std::move(*file));
    journal.write_line(upload_file);
    journal.write_line(target);
    return journal.close();
  }

  /// Also while DEBUG.XMT keeps the work files.
  void forget_store() {
    const host::DosError error = disk_.remove(store_journal);
    if (error != host::DosError::file_not_found) console_.errors.check(error, store_journal);
  }

  /// The target is spared even if it has a work file's name.
  void discard_work_files(const std::string& target) {
    for (const std::string_view name : deletion_list) {
      if (!console::same_file(disk_, name, target)) work_files_.discard_if_present(name);
    }
  }

  console::Console& console_;
  host::Disk& disk_;
  console::WorkFiles work_files_;
  const host::Hold& design_;
};

}  // namespace

int upload_driver_main(host::Machine& machine, const host::Arguments& /*arguments*/) {
  console::Console console(machine, console::StatusWait::buffered);
  const auto hold = console::hold_design(console);
  if (!hold) {
    return hold.error() == host::held_by_another ? console::exit_upload_running
                                                 : console::exit_fatal;
  }
  UploadDriver(console, *hold).run();
  return 0;
}

}  // namespace upload
