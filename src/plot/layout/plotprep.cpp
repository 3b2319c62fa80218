/*
 * Runs the layout step from the command line to the finished intermediate file. prepare_job
 * gathers settings and paths and checks them; plot_picture then reads the hardware option and the
 * picture, lays out the pages and lets write_intermediate emit the title, then the pages. Errors
 * go to the console's fatal_error, and the code behind such a call counts on it not returning,
 * since it uses the very value that was just found missing.
 */
#include "plot/layout/plotprep.h"

#include <tuple>

#include "host/strings.h"
#include "host/write_guard.h"
#include "plot/layout/layout_params.h"
#include "plot/layout/pen_passes.h"
#include "plot/layout/picture_file.h"
#include "plot/layout/picture_path.h"
#include "plot/layout/picture_stamp.h"

namespace plot::layout {
namespace {

/// What the start-up has found out.
struct Job {
  CommandLine command;
  LayoutParams params;
  PictureType type;
  std::string picture_path;
  // Has passed checked_intermediate_name, so it is neither the picture nor the hardware file.
  host::WritableName intermediate_file;
};

/// The intermediate file is written, and deleted after an error; so it may be no file that the run
/// reads or the design needs. Asked before anything is written.
host::WritableName checked_intermediate_name(host::Disk& disk, const CommandLine& command,
                                             const OutputSetting& output,
                                             const std::string& picture_path,
                                             LayoutConsole& console) {
  host::WriteGuard guard(disk, command.program_directory);
  // Both files have to be known to the guard before it is asked about the name.
  guard.protect(picture_path);
  guard.protect(output.hardware_path(command.program_directory));
  auto checked = guard.check(command.intermediate_file);
  if (!checked) {
    console.fatal_error("C87  Invalid intermediate file name : " + command.intermediate_file);
  }
  return *std::move(checked);
}

// The order matters: the parameters give the screen attributes and the hardware file, the
// picture's type is needed to locate the picture, and the picture's path is needed to check the
// intermediate name.
Job prepare_job(host::Disk& disk, const host::Arguments& arguments, LayoutConsole& console) {
  const CommandLine command = parse_command_line(arguments, console);
  const LayoutParams params = read_params_dat(disk, command.program_directory);
  // Set before the checks below, so that their messages already appear in the configured
  // attributes.
  console.set_attributes(params.attributes);
  // An empty stem would make hardware_path yield a bare ".GHF" in the program directory.
  if (params.output.hardware_stem.empty()) {
    console.fatal_error("C86  Printer type not set up - use HouseKeeping menu first.");
  }
  check_limits(params.limits, console);
  const PictureName picture = picture_name(command, console);
  // The type names its specification file: type ABC is read from ABC.GDF in the program directory.
  const PictureType type =
      read_spec_file(disk, command.program_directory + "\\" + picture.type + ".GDF", console);
  std::string picture_path = locate_picture(command, picture, type, disk, console);
  host::WritableName intermediate_file =
      checked_intermediate_name(disk, command, params.output, picture_path, console);
  return {command, params, type, std::move(picture_path), std::move(intermediate_file)};
}

// Whatever is not one of the two named faults becomes a syntax error, even `none`, so the caller
// must rule out `none` first.
std::string hardware_message(HardwareFault fault, const std::string& path) {
  switch (fault) {
    case HardwareFault::file_not_found:
      return "C90  Hardware file not found : " + path;
    case HardwareFault::option_not_found:
      return "C91  Hardware option not found in file : " + path;
    default:
      return "C92  Syntax error in hardware file : " + path;
  }
}

/// Empty when the file has gone meanwhile.
std::string picture_stamp(host::Disk& disk, std::string_view path) {
  const auto found = disk.find(path);
  // A missing file only costs the title its stamp; the plot goes on.
  if (!found) return "";
  return format_picture_stamp(path, host::local_time(found->front().modified), host::date_order());
}

void write_intermediate(const Job& job, const Picture& picture, const HardwareOption& option,
                        const PageLayout& layout, host::Machine& machine, LayoutConsole& console) {
  IntermediateWriter writer(machine, console, job.intermediate_file);
  writer.emit_title({layout.x_scale, layout.y_scale, layout.rotated, layout.page_count(),
                     host::to_upper(job.picture_path),
                     picture_stamp(machine.disk(), job.picture_path), picture.description});
  // Built once and used for every page; only the page handed to emit_page changes.
  const PenPasses passes(picture, option);
  console.show_status("Working ... ");
  // Pages count from 1 up to and including page_count().
  for (int number = 1; number <= layout.page_count(); ++number) {
    console.show_page(number, layout.page_count());
    passes.emit_page(layout.page(number), writer);
  }
  writer.close_intermediate();
}

void plot_picture(const Job& job, host::Machine& machine, LayoutConsole& console) {
  host::Disk& disk = machine.disk();
  console.show_title_box(job.picture_path);
  console.show_status("Initialising ... ");
  // Registered before the first step that can fail from here on. The path is copied into the
  // callback because the job is a temporary in plotprep_main and is gone before the console is.
  // The result of the removal is ignored, as there may be no file yet.
  console.set_clean_up([&disk, path = job.intermediate_file] { std::ignore = disk.remove(path); });

  const OutputSetting& output = job.params.output;
  const std::string hardware_path = output.hardware_path(job.command.program_directory);
  const auto [fault, option] = read_hardware_file(disk, hardware_path, output.option_letter);
  // The option is used only after this test has ruled out a fault.
  if (fault != HardwareFault::none) console.fatal_error(hardware_message(fault, hardware_path));

  console.show_status("Reading picture ... ");
  const auto picture = read_picture(disk, job.picture_path, job.type, job.params.limits, console);
  if (!picture) report_missing_picture(job.picture_path, console);
  const auto extent = picture_extent(*picture);
  if (!extent) console.fatal_error("C88  Picture file is empty");

  const auto layout = lay_out_pages(*extent, option, job.params.page_lines);
  // A layout that cannot be made is put down to the hardware file and reported as C92, although
  // reading that file found no fault.
  if (!layout) console.fatal_error(hardware_message(HardwareFault::syntax_error, hardware_path));
  write_intermediate(job, *picture, option, *layout, machine, console);
}

}  // namespace

int plotprep_main(host::Machine& machine, const host::Arguments& arguments) {
  // Comes first because prepare_job already reports errors through it.
  LayoutConsole console(machine);
  plot_picture(prepare_job(machine.disk(), arguments, console), machine, console);
  return 0;
}

}  // namespace plot::layout
