#pragma once

#include <string>
#include <string_view>

#include "host/strings.h"
#include "rig/rig.h"
#include "support/library.h"
#include "support/message_source.h"

/// Replaces the installation's messages. The source may use the colours "text" and "key".
inline void install_messages(const rig::Installation& site, std::string_view source) {
  std::vector<std::string> lines{"colour text 10", "colour key 5"};
  for (const std::string_view line : host::words(source, "\n")) lines.emplace_back(line);
  site.write(site.programs() / "MSFILE.BL", support::compile_messages(lines));
}

/// The library, started in an installation. Entry n of its AttributeTable is 100 + n.
struct Workplace {
  Workplace() {
    site.set_parameter("S1 100,101,102,103,104,105,106,107,108");
    site.set_parameter("S2 109,110,111,112,113,114,115,116,117");
    start();
  }

  void start() { library.start("C:\\PROGRAMS"); }
  unsigned bells() { return machine.screen().bells_sounded(); }
  int attribute(host::Position at) { return machine.screen().cell(at).attribute; }

  std::vector<host::Cell> cells() {
    std::vector<host::Cell> all;
    for (int n = 0; n < 2000; ++n) all.push_back(machine.screen().cell({n / 80, n % 80}));
    return all;
  }

  rig::Installation site;
  rig::LocalMachine machine{site};
  support::Library library{machine, support::calderway};
};
