#include "console/parameters.h"

#include <cstdint>

#include "console/pointer_file.h"
#include "host/strings.h"

namespace console {
namespace {

constexpr int value_when_absent = host::plain_attribute;
constexpr int value_without_program_directory = 12;
constexpr std::size_t key_size = 2;

std::optional<int> comma_field(std::string_view line, int n) {
  for (int field = 1; field <= n; ++field) {
    const auto separator = line.find(field == 1 ? ' ' : ',');
    if (separator == std::string_view::npos) return std::nullopt;
    line.remove_prefix(separator + 1);
  }
  if (host::trim(line, " \n").empty()) return std::nullopt;
  return static_cast<std::int16_t>(host::leading_number(line));
}

}  // namespace

int Parameters::get_param(std::string_view key, std::string_view file_name, int n) {
  using enum PointerFile::Failure;
  const PointerFile pointer = read_pointer_file(disk_);
  const bool sound = errors_.check(pointer.error, pointer_file_name);
  if (pointer.failure == opening || pointer.failure == reading) {
    return sound ? value_without_program_directory : value_when_absent;
  }

  const std::string path = pointer.path_of(file_name);
  auto file = disk_.open_text(path);
  if (!errors_.check(file.error(), path)) return value_when_absent;
  const auto value = find_field(*file, path, key, n);
  errors_.check(file->close(), file_name);
  return value.value_or(value_when_absent);
}

host::Attribute Parameters::colour(Colour field) {
  return static_cast<host::Attribute>(get_param("S1", "params.dat", static_cast<int>(field)));
}

std::optional<int> Parameters::find_field(host::TextReader& file, std::string_view path,
                                          std::string_view key, int n) {
  while (const auto line = errors_.read_checked_line(file, path)) {
    const std::string_view setting = host::trim_left(*line);
    if (host::equal_ignoring_case(setting.substr(0, key_size), key.substr(0, key_size))) {
      return comma_field(setting, n);
    }
  }
  return std::nullopt;
}

}  // namespace console
