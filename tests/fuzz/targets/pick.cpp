// The pick programs and the request block that a caller hands them. The input's first byte chooses
// VOK or VOM, the next bytes change the sound request that a caller has made, each bit where the
// input has one, and the rest are the keys.

#include <algorithm>

#include "fuzz/targets/target.h"
#include "host/strings.h"
#include "support/library.h"
#include "support/pick_blocks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using support::PickKind;
  using support::PickRequest;
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool of_files = data[0] % 2 == 0;
  const std::string_view changes = input.substr(1, PickRequest::size);
  const std::string_view keys = input.substr(std::min(size, 1 + PickRequest::size));
  fuzz::run_on("", [&](rig::LocalMachine& machine) {
    support::Library library(machine, support::calderway);
    library.start("C:\\PROGRAMS");
    support::PickList list = library.picks.GI_NEW();
    list.GI_SETWINDOW({.bottom = 19, .left = 24, .top = 10, .right = 56});
    if (of_files) {
      list.GI_SETSOURCE(PickKind::file_patterns, "*.LDS *.XMT");
    } else {
      list.GI_SETSOURCE(PickKind::database_set, "LDSDIAGS");
      list.GI_ADDCOLUMN({"LDNAME", 1, 1, 30, true});
      list.GI_ADDCOLUMN({"{Diagram", 1, 32, 8});
    }
    std::string block = machine.blocks().read(list.address(), PickRequest::size);
    for (std::size_t i = 0; i < changes.size(); ++i)
      block[i] = static_cast<char>(block[i] ^ changes[i]);
    machine.blocks().write(list.address(), block);
    const std::string tail = support::pick_command_tail(list.address());
    std::vector<std::string> arguments;
    for (const auto word : host::words(tail)) {
      arguments.emplace_back(word);
    }
    machine.type(keys);
    fuzz::run(of_files ? fuzz::VOK : fuzz::VOM, arguments, machine);
  });
  return 0;
}
