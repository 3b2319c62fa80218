#include "support/parameters.h"

#include <algorithm>

#include "host/strings.h"

namespace support {

host::Result<PointerFile> read_pointer_file(host::Disk& disk, std::string_view path) {
  auto lines = disk.read_lines(path);
  if (!lines) return lines.error();
  lines->resize(3);
  return PointerFile{lines->at(0), lines->at(1), lines->at(2)};
}

std::string parameters_path(std::string_view program_directory) {
  return std::string(program_directory) + "\\PARAMS.DAT";
}

int fixed_digits(std::string_view line, std::size_t offset, std::size_t count) {
  int value = 0;
  for (const char character : host::slice(line, offset, count)) {
    value = value * 10 + static_cast<unsigned char>(character) - '0';
  }
  return value;
}

void set_parameter(std::vector<std::string>& lines, const std::string& line) {
  const auto has_its_key = [key = line.substr(0, 2)](const std::string& other) {
    return other.starts_with(key);
  };
  if (std::ranges::none_of(lines, has_its_key)) lines.push_back(line);
  std::ranges::replace_if(lines, has_its_key, line);
}

}  // namespace support
