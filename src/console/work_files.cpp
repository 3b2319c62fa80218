#include "console/work_files.h"

#include <filesystem>
#include <system_error>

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

namespace {

/// Through every link, as far as the path exists.
std::string real_path(const host::Disk& disk, std::string_view path) {
  const auto host_path = disk.host_path(path);
  if (!host_path) return {};
  std::error_code error;
  const auto real = std::filesystem::weakly_canonical(*host_path, error);
  return error ? *host_path : real.string();
}

}  // namespace

bool same_file(const host::Disk& disk, std::string_view a, std::string_view b) {
  const std::string first = real_path(disk, a);
  return !first.empty() && host::equal_ignoring_case(first, real_path(disk, b));
}

}  // namespace console
