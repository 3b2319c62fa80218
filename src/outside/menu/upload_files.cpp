#include "outside/menu/upload_files.h"

#include <algorithm>
#include <string_view>

namespace outside {
namespace {

/// As MERIDOC reads a list: all white space goes, even inside a name, and 64 characters count.
std::vector<std::string> names_in(host::Disk& disk, const std::string& list) {
  constexpr std::size_t name_width = 64;
  std::vector<std::string> names;
  const auto lines = disk.read_lines(list);
  if (!lines) return names;
  for (const std::string& line : *lines) {
    std::string name;
    std::ranges::copy_if(line, std::back_inserter(name), [](char code) {
      return std::string_view(" \t\n\v\f\r").find(code) == std::string_view::npos;
    });
    if (!name.empty()) names.push_back(name.substr(0, name_width));
  }
  return names;
}

}  // namespace

const std::vector<std::string>& upload_sources() {
  static const std::vector<std::string> names{"VEP.XMT", "HALVORNE.001", "SCHEMA.XMT",
                                              "!!MODULE.KUR", "INPUT.XMT"};
  return names;
}

PendingUpload look_at_pending_upload(host::Disk& disk) {
  const std::string module_list = "SCHEMA.XMT";
  const std::string file_list = "INPUT.XMT";
  PendingUpload pending;
  pending.has_target = disk.file_exists("OUTPUT.XMT");
  // XFERDRV's note of an upload that MERIDOC has made but that is not stored yet.
  pending.unfinished = disk.file_exists("STORE.XMT");
  // A list whose every name is missing carries nothing.
  bool modules = false;
  for (const std::string& module : names_in(disk, module_list)) {
    // A name that begins with '*' is a pattern of modules.
    const std::string schema = module + ".CSF";
    const auto found = disk.find(schema);
    if (found && !found->empty()) {
      modules = true;
    } else {
      pending.missing.push_back(schema);
    }
  }
  bool files = false;
  for (const std::string& listed : names_in(disk, file_list)) {
    // There it begins a remark.
    if (listed.starts_with('*')) continue;
    if (disk.file_exists(listed)) {
      files = true;
    } else {
      pending.missing.push_back(listed);
    }
  }
  for (const std::string& name : upload_sources()) {
    const bool carries = name == module_list ? modules : name == file_list ? files : true;
    if (carries && disk.file_exists(name)) pending.sources.push_back(name);
  }
  return pending;
}

}  // namespace outside
