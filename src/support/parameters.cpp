#include "support/parameters.h"

#include <algorithm>
#include <chrono>

#include "host/strings.h"

namespace support {

std::string parameters_path(std::string_view program_directory) {
  return std::string(program_directory) + "\\PARAMS.DAT";
}

host::Result<host::Claim> claim_parameters(host::Machine& machine, std::string_view directory,
                                           const std::function<void()>& waiting) {
  using namespace std::chrono_literals;
  constexpr auto interval = 50ms;
  constexpr int tries = 5s / interval;
  host::Disk& disk = machine.disk();
  auto claim = disk.claim(directory);
  for (int tried = 1; !claim && claim.error() == host::DosError::sharing_violation; ++tried) {
    if (tried == tries) return claim;
    if (tried == 1) waiting();
    machine.pause(interval);
    claim = disk.claim(directory);
  }
  return claim;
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
