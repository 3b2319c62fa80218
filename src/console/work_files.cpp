#include "console/work_files.h"

#include "host/strings.h"

namespace console {

void WorkFiles::discard(std::string_view name) {
  if (!keep_) console_.errors.check(console_.disk.remove(name), name);
}

void WorkFiles::discard_if_present(std::string_view name) {
  if (keep_) return;
  const host::DosError error = console_.disk.remove(name);
  if (error != host::DosError::file_not_found) console_.errors.check(error, name);
}

bool same_file(const host::Disk& disk, std::string_view a, std::string_view b) {
  const auto first = disk.host_path(a);
  const auto second = disk.host_path(b);
  return first && second && host::equal_ignoring_case(*first, *second);
}

}  // namespace console
