/*
 * Builds the path of PARAMS.DAT, takes the hold that guards it, and reads or replaces single
 * lines, which are known by their first two characters.
 */
#include "support/parameters.h"

#include <algorithm>
#include <chrono>

#include "host/holds.h"
#include "host/strings.h"

namespace support {

std::string parameters_path(std::string_view program_directory) {
  return std::string(program_directory) + "\\PARAMS.DAT";
}

host::Result<host::Hold> hold_parameters(host::Machine& machine, std::string_view directory,
                                         std::function<void()> show, std::function<void()> clear) {
  using namespace std::chrono_literals;
  const host::WaitPolicy policy{
      .interval = 50ms, .limit = 5s, .show = std::move(show), .clear = std::move(clear)};
  return host::hold_when_free(machine, policy, [&] { return machine.disk().hold(directory); });
}

int fixed_digits(std::string_view line, std::size_t offset, std::size_t count) {
  int value = 0;
  for (const char character : host::slice(line, offset, count)) {
    // The digits "066" give 0, 6 and then 66. A blank counts as -16, so " 66" gives -1534: callers
    // must expect negative numbers.
    value = value * 10 + static_cast<unsigned char>(character) - '0';
  }
  return value;
}

void set_parameter(std::vector<std::string>& lines, const std::string& line) {
  const auto has_its_key = [key = line.substr(0, 2)](const std::string& other) {
    return other.starts_with(key);
  };
  // A line with a new key is added first and then replaced by itself. The line must have its
  // two-character key, since an empty key would match every line.
  if (std::ranges::none_of(lines, has_its_key)) lines.push_back(line);
  std::ranges::replace_if(lines, has_its_key, line);
}

}  // namespace support
