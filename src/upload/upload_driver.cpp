#include "upload/upload_driver.h"

#include <array>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/work_files.h"
#include "host/strings.h"

namespace upload {
namespace {

namespace work_file = console::work_file;

constexpr std::string_view target_name_file = "OUTPUT.XMT";
constexpr std::string_view design_statements = "VEP.XMT";
constexpr std::array deletion_list{work_file::dictionary, design_statements, work_file::module_list,
                                   target_name_file, work_file::file_list};

/// Each step that cannot let the chain go on has told the user why.
class UploadDriver {
 public:
  explicit UploadDriver(console::Console& console)
      : console_(console), disk_(console.disk), work_files_(console) {}

  void run() {
    if (!disk_.file_exists(target_name_file)) return;
    if (disk_.file_exists(design_statements) && !prepare_input_data()) return;
    const auto target = read_target_name();
    if (!target || !can_store_as(*target)) return;
    const auto upload_file = create_unique_file();
    if (!upload_file) return;

    const auto code = translate(*upload_file);
    if (!code) {
      console_.status.status_message("MERIDOC cannot be found");
    } else if (*code == console::exit_cancelled) {
      discard_work_files(*target);
    } else if (*code != 0) {
      console_.status.status_message("MERIDOC return error:" + std::to_string(*code));
    } else {
      store(*upload_file, *target);
    }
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
        "MERIDOC.EXE", {std::string(work_file::input_data), std::string(console::control_file_name),
                        std::string(work_file::translation), upload_file});
  }

  void store(const std::string& upload_file, const std::string& target) {
    if (!disk_.file_exists(upload_file)) {
      console_.status.status_message("Nothing to upload; " + target + " was not written");
      return;
    }
    const host::DosError error = disk_.rename_over(upload_file, target);
    console_.windows.open_progress_window();
    if (failed(error)) {
      // Said first, since the error handler may end the program.
      console_.progress("The complete upload is in " + upload_file);
      console_.errors.catastrophic_error(error, target);
      return;
    }
    console_.progress("Upload Request data saved in " + target);
    console_.status.status_message("Press ENTER to continue ");
    discard_work_files(target);
    console_.cells.restore_cursor();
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
};

}  // namespace

int upload_driver_main(host::Machine& machine, const host::Arguments& /*arguments*/) {
  console::Console console(machine, console::StatusWait::buffered);
  UploadDriver(console).run();
  return 0;
}

}  // namespace upload
