#include "support/parameters.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "host/holds.h"
#include "host/strings.h"

namespace support {

host::Result<PointerFile> read_pointer_file(host::Disk& disk, std::string_view path) {
  auto reader = disk.open_text(path);
  if (!reader) return reader.error();
  std::array<std::string, 3> lines;
  for (std::string& line : lines) line = reader->read_line().value_or("");
  if (failed(reader->error())) return reader->error();
  return PointerFile{lines[0], lines[1], lines[2]};
}

std::string parameters_path(std::string_view program_directory) {
  return std::string(program_directory) + "\\PARAMS.DAT";
}

host::DosError make_lines(host::Disk& disk, std::string_view path,
                          const std::vector<std::string>& lines) {
  auto file = disk.create_replacement(path, host::Links::replace);
  if (!file) return file.error();
  host::TextWriter writer(std::move(*file));
  for (const std::string& line : lines) writer.write_line(line);
  return writer.close();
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
