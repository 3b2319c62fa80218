/*
 * Tests names and paths against the design directory, comparing paths in resolved form and without
 * regard to case.
 */
#include "console/design_paths.h"

#include <filesystem>

#include "host/strings.h"

namespace console {

bool same_file(const host::Disk& disk, std::string_view a, std::string_view b) {
  const std::string first = disk.weakly_canonical_path(a);
  // Two empty results would otherwise compare equal and count as the same file.
  return !first.empty() && host::equal_ignoring_case(first, disk.weakly_canonical_path(b));
}

bool lies_in_design_directory(const host::Disk& disk, std::string_view path) {
  const std::filesystem::path real = disk.weakly_canonical_path(path);
  // The direct parent must match, so a file in a subdirectory does not count.
  return !real.empty() &&
         host::equal_ignoring_case(real.parent_path().string(), disk.weakly_canonical_path("."));
}

std::string design_relative(const host::Disk& disk, std::string_view path) {
  if (lies_in_design_directory(disk, path)) {
    return std::filesystem::path(disk.weakly_canonical_path(path)).filename().string();
  }
  return std::string(path);
}

bool is_plain_name(std::string_view name) {
  // The colon rules out names such as C:X, which have no slash.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/:") == std::string_view::npos;
}

bool is_own_file(const host::Disk& disk, std::string_view name) {
  return is_plain_name(name) && lies_in_design_directory(disk, name) && disk.file_exists(name);
}

}  // namespace console
