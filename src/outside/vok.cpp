// VOK, the pick program for files.

#include <set>

#include "host/strings.h"
#include "outside/pick_list.h"

namespace {

using outside::PickEntry;
using support::PickKind;
using support::PickRequest;

/// Sorted, and without the names that are too long to be handed back.
std::vector<PickEntry> file_names(host::Disk& disk, const PickRequest& request) {
  const bool by_extension = request.kind == PickKind::file_extension;
  // For a request by extension, the source "XMT" becomes the pattern "*.XMT".
  const std::string patterns = (by_extension ? "*." : "") + request.source;
  // The set does the sorting, and it also lists a file once when several patterns match it.
  std::set<std::string> names;
  for (const std::string_view pattern : host::words(patterns)) {
    const auto files = disk.find(pattern);
    // A pattern whose search fails is passed over and the others still count. If none yields a
    // name, the list is empty and shows "(none)".
    if (!files) continue;
    for (const host::DirectoryEntry& file : *files) {
      // The cut is at the last point, so "PLAN.XMT" gives "PLAN". Without a point, rfind returns
      // npos and substr keeps the whole name.
      const std::string name = by_extension ? file.name.substr(0, file.name.rfind('.')) : file.name;
      if (!name.empty() && name.size() <= support::PickResult::text_capacity) names.insert(name);
    }
  }
  std::vector<PickEntry> entries;
  entries.reserve(names.size());
  // The leading blank belongs to the display only; the value handed back is the bare name.
  for (const std::string& name : names) entries.push_back({name, {' ' + name}});
  return entries;
}

int pick_file(host::Machine& machine, const host::Arguments& arguments) {
  return outside::run_pick_program(machine, arguments, [&](const PickRequest& request) {
    return std::make_unique<outside::ListSource>(file_names(machine.disk(), request));
  });
}

}  // namespace

int main(int argc, char** argv) { return host::run_program(argc, argv, pick_file); }
