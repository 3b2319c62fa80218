// The translator's control file, its two models, the statements that become its input data and
// the sorted translation that it formats.

#include "console/console.h"
#include "console/pointer_file.h"
#include "fuzz/targets/target.h"
#include "translator/engine/driver.h"
#include "translator/formatter/formatter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Files files({"../PROGRAMS/VEPDIF.CTL", "../PROGRAMS/DESIGN.MDL",
                                  "../PROGRAMS/BATCH.MDL", "VEP.XMT", "OUT.SRT"});
  const auto chosen = files.feed({data, size});
  fuzz::site().remove("HALVORNE.001");
  fuzz::run(fuzz::MORBIT, {"U"});
  fuzz::run(fuzz::TRELLISK, {});
  fuzz::run_on("", [&](rig::LocalMachine& machine) {
    console::Console console(machine, console::StatusWait::unbuffered);
    if (chosen != 4) {
      static_cast<void>(translator::translate_design(
          console,
          {"C:\\PROGRAMS\\VEPDIF.CTL", "HALVORNE.001", host::WritableName::own("TRANS.XMT")}));
    }
    static_cast<void>(
        translator::format_translation(console, "OUT.SRT", host::WritableName::own("APPL.XMT")));
  });
  return 0;
}
