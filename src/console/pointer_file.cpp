#include "console/pointer_file.h"

#include "host/strings.h"

namespace console {

std::string PointerFile::path_of(std::string_view file_name) const {
  return program_directory + '\\' + std::string(file_name);
}

PointerFile read_pointer_file(host::Disk& disk) {
  using enum PointerFile::Failure;
  auto file = disk.open_text(pointer_file_name);
  if (!file) return {opening, file.error()};
  const auto line = file->read_line();
  if (!line) return {reading, file->error()};
  const host::DosError error = file->close();
  // A directory's name has no blanks at its end.
  return {failed(error) ? closing : none, error, std::string(host::trim_right(*line))};
}

}  // namespace console
