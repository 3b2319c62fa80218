#include "outside/menu/pictures.h"

#include "host/strings.h"
#include "support/parameters.h"

namespace outside {
namespace {

/// The matching names, without their extensions.
std::vector<std::string> stems(host::Disk& disk, const std::string& pattern,
                               host::Search search = host::Search::files) {
  std::vector<std::string> found;
  if (const auto entries = disk.find(pattern, search)) {
    for (const auto& entry : *entries) found.push_back(entry.name.substr(0, entry.name.rfind('.')));
  }
  return found;
}

/// "1.2.10" for the file name "-12A".
std::string level_of(std::string_view name) {
  std::string level;
  for (const char code : name.substr(1)) {
    if (!level.empty()) level += '.';
    level += std::to_string(host::is_digit(code) ? code - '0' : code - 'A' + 10);
  }
  return level;
}

std::string file_name(const std::string& stem, const std::string& type) {
  return stem + '.' + type;
}

void add_hierarchy(host::Disk& disk, const std::string& name, const std::string& type,
                   std::vector<Picture>& pictures) {
  const std::string directory = name + '\\';
  const std::string top = file_name(name, type);
  if (disk.file_exists(directory + top)) pictures.push_back({directory + top, "top level", {top}});
  for (const std::string& stem : stems(disk, directory + file_name("-*", type))) {
    const std::string level = level_of(stem);
    pictures.push_back({directory + file_name(stem, type), "level " + level, {top, level}});
  }
}

/// The comma field, from 0, of the last line with the key.
std::string setting(const std::vector<std::string>& lines, std::string_view key, std::size_t n) {
  std::string value;
  for (const std::string& line : lines) {
    if (!line.starts_with(key)) continue;
    const auto fields = host::words(host::slice(line, support::value_offset), ",");
    value = n < fields.size() ? host::to_upper(fields[n]) : "";
  }
  return value;
}

}  // namespace

std::vector<Picture> find_pictures(host::Disk& disk, std::string_view program_directory) {
  const auto types = stems(disk, std::string(program_directory) + "\\*.GDF");
  std::vector<Picture> pictures;
  for (const std::string& type : types) {
    for (const std::string& stem : stems(disk, file_name("*", type))) {
      pictures.push_back({file_name(stem, type), "", {file_name(stem, type)}});
    }
  }
  for (const std::string& name : stems(disk, "*.", host::Search::files_and_directories)) {
    for (const std::string& type : types) add_hierarchy(disk, name, type, pictures);
  }
  return pictures;
}

std::string plotter_path(host::Disk& disk, std::string_view program_directory) {
  using enum host::PortName;
  const auto lines = disk.read_lines(support::parameters_path(program_directory));
  if (!lines) return "";
  const std::string device = setting(*lines, "PO", 2);
  if (device == "LPT1" || device == "PRN") return host::Ports::host_path(lpt1);
  if (device == "LPT2") return host::Ports::host_path(lpt2);
  if (device == "LPT3") return host::Ports::host_path(lpt3);
  if (device == "COM1" || device == "AUX") return host::Ports::host_path(com1);
  if (device == "COM") return host::Ports::host_path(setting(*lines, "CP", 0) == "2" ? com2 : com1);
  return disk.file_exists(device) ? *disk.host_path(device) : "";
}

}  // namespace outside
