/*
 * Reads a design's pointer file line by line and builds paths in the program directory that its
 * first line names.
 */
#include "support/pointer_file.h"

#include <array>

#include "host/strings.h"

namespace support {

std::string PointerFile::path_of(std::string_view file_name) const {
  return program_directory + '\\' + std::string(file_name);
}

PointerFile read_pointer_file(host::Disk& disk, std::string_view path, std::size_t lines) {
  using enum PointerFile::Failure;
  auto file = disk.open_text(path);
  if (!file) return {.failure = opening, .error = file.error()};
  std::array<std::string, 3> read;
  for (std::size_t n = 0; n < std::min(lines, read.size()); ++n) {
    auto line = file->read_line();
    // A line can be absent because of an error or because the file has ended. Only the first line
    // is required; the others become empty texts.
    if (failed(file->error()) || (n == 0 && !line)) {
      return {.failure = reading, .error = file->error()};
    }
    read.at(n) = std::move(line).value_or("");
  }
  const host::DosError error = file->close();
  // The lines are handed over even when closing fails, unlike after a failed read.
  return {.failure = failed(error) ? closing : none,
          .error = error,
          .first_line = read[0],
          .program_directory = std::string(host::trim_right(read[0])),
          .second_line = read[1],
          .listing_title = read[2]};
}

}  // namespace support
