#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "rig/rig.h"
#include "translator/engine/driver.h"
#include "translator/formatter/formatter.h"

namespace translator {

/// Runs the translation and the formatter inside the test process. Warnings go to the printer.
class Workshop {
 public:
  /// Writes a control file and its models, and an input data file.
  void prepare(std::string_view input_model, std::string_view output_model, std::string_view data,
               std::string_view control_lines = "") const {
    site.write(site.programs() / "T.CTL", "IN T.IN\nOUT T.OUT\n" + std::string(control_lines));
    site.write(site.programs() / "T.IN", input_model);
    site.write(site.programs() / "T.OUT", output_model);
    site.write("DATA", data);
  }

  bool translate(std::string_view control = "T.CTL", std::string_view translation = "TRANS") {
    const std::string control_path = "C:\\PROGRAMS\\" + std::string(control);
    return run([&](console::Console& console) {
      return translate_design(console,
                              {control_path, "DATA", host::WritableName::own(translation)});
    });
  }

  bool format(std::string_view sorted = "SORTED", std::string_view formatted = "APPL") {
    return run([&](console::Console& console) {
      return format_translation(console, sorted, host::WritableName::own(formatted));
    });
  }

  rig::Installation site;
  /// What the last run showed.
  std::string log;

 private:
  template <typename Stage>
  bool run(Stage stage) {
    rig::LocalMachine machine(site);
    console::Console console(machine, console::StatusWait::unbuffered);
    console.windows.open_progress_window();
    const bool done = stage(console);
    console.acknowledgements.wait_for_key();
    log = machine.log();
    return done;
  }
};

}  // namespace translator
