#pragma once

#include <string_view>

#include "host/machine.h"
#include "support/cox000_text.h"
#include "support/dos_services.h"
#include "support/dsx000_screen.h"
#include "support/dw000_windows.h"
#include "support/fmx000_forms.h"
#include "support/fsx000_paths.h"
#include "support/fsx001_files.h"
#include "support/gi000_picks.h"
#include "support/kbx000_keyboard.h"
#include "support/lpx000_listing.h"
#include "support/mnu000_answers.h"
#include "support/msx000_messages.h"
#include "support/program_start.h"
#include "support/run_time.h"

namespace support {

/// The library's objects, connected to each other and to the machine. Building them shows nothing
/// and reads no file.
///
///   Library library(machine, calderway);
///   const std::string tail = read_command_tail(machine, arguments, "PROGLIST");
///   library.start(CO_WORD(tail, 1));
///   library.forms.FM_MESSAGE(7);
struct Library {
  Library(host::Machine& host_machine, Product product);
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  /// MS_INIT, FM_START, and GI_INIT with the forms' colours.
  void start(std::string_view program_directory);

  host::Machine& machine;
  Bios bios;
  Screen screen;
  Keyboard keyboard;
  Messages messages;
  Forms forms;
  Dos dos;
  Files files;
  ProgramStart programs;
  Windows windows;
  Picks picks;
  Listing listing;
  ParameterBlock answers;
};

}  // namespace support
