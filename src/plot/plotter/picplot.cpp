#include "plot/plotter/picplot.h"

#include <tuple>

#include "host/strings.h"
#include "host/write_guard.h"
#include "plot/plotter/hpgl_driver.h"
#include "plot/plotter/intermediate_reader.h"

namespace plot::plotter {
namespace {

constexpr int exit_not_set_up = 96;
constexpr int exit_no_intermediate_file = 97;

constexpr std::string_view initialisation_failed = "G202  Initialisation failed : ";

struct CommandLine {
  std::string program_directory;
  std::string intermediate_file;
  bool delete_afterwards;
};

std::string_view hardware_message(HardwareFault fault) {
  switch (fault) {
    case HardwareFault::file_not_found:
      return "G220  Hardware file not found : ";
    case HardwareFault::option_not_found:
      return "G221  Hardware option not found in file : ";
    default:
      return "G222  Syntax error in hardware file : ";
  }
}

/// One run, from the moment the intermediate file is open.
class Plot {
 public:
  Plot(host::Machine& machine, PlotterConsole& console, const CommandLine& command,
       host::TextReader intermediate_file)
      : disk_(machine.disk()),
        console_(console),
        command_(command),
        design_(disk_, command.program_directory),
        reader_(std::move(intermediate_file), console),
        device_(machine, console) {}

  void run(const PlotterParams& params) {
    console_.set_clean_up([this] { picplot_clean_up(Ending::early); });
    picplot_init(params);
    HpglDriver driver(device_, option_, title_);
    driver.setup_plotter();
    console_.blank_message_row();
    while (!reader_.at_end()) plot_page(driver);
    picplot_clean_up(Ending::whole);
  }

 private:
  void picplot_init(const PlotterParams& params) {
    console_.show_initialising();
    device_.open_output_device(checked_output_name(params.output), params.comm);
    read_option(params.output);
    read_title();
    console_.show_progress_box(title_.picture_path);
    check_device_type();
  }

  /// A plot may go to a file, but not to one that the run reads or the design needs.
  host::WritableName checked_output_name(const OutputSetting& output) {
    host::WriteGuard guard = design_;
    guard.protect(command_.intermediate_file);
    guard.protect(output.hardware_path(command_.program_directory));
    // The name is used in capitals.
    const std::string name = host::to_upper(output.device_name);
    auto checked = guard.check(name);
    if (!checked) console_.fatal_error(open_failed, name);
    return *std::move(checked);
  }

  /// A faulty option is kept too: the clean-up sends its reset string.
  void read_option(const OutputSetting& output) {
    auto [fault, option] = read_hardware_file(
        disk_, output.hardware_path(command_.program_directory), output.option_letter);
    option_ = std::move(option);
    if (option_.device_type == plotter_device_type &&
        (option_.page_width <= 1 || option_.page_height <= 1)) {
      fault = HardwareFault::syntax_error;
    }
    if (fault != HardwareFault::none) {
      console_.fatal_error(hardware_message(fault), output.hardware_stem);
    }
  }

  /// Leaves the first page's line current.
  void read_title() {
    if (reader_.read_int_line() != Tag::title) {
      console_.fatal_error(initialisation_failed, "No title line in int file.");
    }
    title_ = parse_title_line(reader_.line());
    const auto tag = reader_.read_int_line();
    if (!tag) console_.fatal_error("G215  Empty picture : ", title_.picture_path);
    if (tag != Tag::page) console_.fatal_error(initialisation_failed, "Page line not second.");
  }

  void check_device_type() {
    if (option_.device_type != plotter_device_type) {
      console_.fatal_error(hardware_message(HardwareFault::syntax_error), "Invalid Device Type");
    }
  }

  void plot_page(HpglDriver& driver) {
    const PageLine page = parse_page_line(reader_.line());
    console_.show_page(page.number, title_.page_count);
    if (option_.form_pause) {
      device_.flush();
      console_.ask_for_new_form();
    }
    driver.begin_page(page);
    plot_page_elements(driver);
    driver.end_page();
  }

  /// Up to the next page's line, which stays current, or to the end of the file.
  void plot_page_elements(HpglDriver& driver) {
    console_.show_plotting();
    for (;;) {
      console_.poll_key();
      switch (reader_.read_int_line().value_or(Tag::page)) {
        case Tag::page:
          return;
        case Tag::vector:
          driver.plot_vector(parse_vector_line(reader_.line()));
          break;
        case Tag::string:
          driver.plot_text(parse_string_line(reader_.line()));
          break;
        case Tag::style:
          driver.set_style(parse_style_line(reader_.line()));
          break;
        case Tag::arc:
          console_.warn_of_arc();
          break;
        default:
          console_.fatal_error(invalid_intermediate_file, "UNKNOWN ELEMENT TAG.");
      }
    }
  }

  enum class Ending { whole, early };

  /// If it fails itself, the program ends without another one.
  void picplot_clean_up(Ending ending) {
    console_.set_clean_up({});
    device_.device_write(option_.reset_string());
    if (ending == Ending::whole) {
      device_.close();
    } else {
      device_.give_up();
    }
    if (!command_.delete_afterwards) return;
    if (const auto intermediate_file = design_.check(command_.intermediate_file)) {
      std::ignore = disk_.remove(*intermediate_file);
    }
  }

  host::Disk& disk_;
  PlotterConsole& console_;
  const CommandLine& command_;
  /// What no name from the command line or PARAMS.DAT may replace or delete.
  host::WriteGuard design_;
  IntermediateReader reader_;
  OutputDevice device_;
  HardwareOption option_;
  TitleLine title_;
};

}  // namespace

int picplot_main(host::Machine& machine, const host::Arguments& arguments) {
  PlotterConsole console(machine);
  if (arguments.size() < 2 || arguments.size() > 3) {
    console.fatal_error("G201  Invalid number of parameters.");
  }
  const CommandLine command{arguments[0], arguments[1],
                            arguments.size() == 3 && host::equal_ignoring_case(arguments[2], "D")};
  console.clear_screen();

  const PlotterParams params = read_plot_params(machine.disk(), command.program_directory);
  console.set_attributes(params.attributes);
  const auto& [stem, option_letter, device_name] = params.output;
  if (stem.empty() || option_letter == ' ' || device_name.empty()) return exit_not_set_up;

  auto intermediate_file = machine.disk().open_text(command.intermediate_file);
  if (!intermediate_file) return exit_no_intermediate_file;
  Plot(machine, console, command, std::move(*intermediate_file)).run(params);
  return 0;
}

}  // namespace plot::plotter
