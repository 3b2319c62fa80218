#include "console/work_files.h"

#include <filesystem>

#include "console/pointer_file.h"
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

/// Of a control file the second word of each of its first `lines`, of a list the first word of
/// every line.
std::vector<std::string> leading_words(host::Disk& disk, std::string_view file_name,
                                       std::size_t lines = 0) {
  std::vector<std::string> words;
  auto file = disk.open_text(file_name);
  if (!file) return words;
  const std::size_t wanted = lines == 0 ? 0 : 1;
  while (const auto line = file->read_line()) {
    const auto parts = host::words(*line, " \t");
    if (parts.size() > wanted) words.emplace_back(parts[wanted]);
    if (lines != 0 && --lines == 0) break;
  }
  static_cast<void>(file->close());
  return words;
}

}  // namespace

bool same_file(const host::Disk& disk, std::string_view a, std::string_view b) {
  const std::string first = disk.real_path(a);
  return !first.empty() && host::equal_ignoring_case(first, disk.real_path(b));
}

std::string design_relative(const host::Disk& disk, std::string_view path) {
  const std::filesystem::path real = disk.real_path(path);
  if (!real.empty() && real.parent_path() == std::filesystem::path(disk.real_path("."))) {
    return real.filename().string();
  }
  return std::string(path);
}

bool is_plain_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/:") == std::string_view::npos;
}

bool is_own_file(const host::Disk& disk, std::string_view name) {
  if (!is_plain_name(name)) return false;
  const std::filesystem::path real = disk.real_path(name);
  return !real.empty() && real.parent_path() == std::filesystem::path(disk.real_path(".")) &&
         disk.file_exists(name);
}

host::WriteGuard design_guard(host::Disk& disk) {
  const PointerFile pointer = read_pointer_file(disk);
  return {disk, pointer.failure == PointerFile::Failure::none ? pointer.program_directory : ""};
}

host::WriteGuard upload_guard(host::Disk& disk, std::string_view control_file) {
  const PointerFile pointer = read_pointer_file(disk);
  const bool installed = pointer.failure == PointerFile::Failure::none;
  host::WriteGuard guard(disk, installed ? pointer.program_directory : "");
  for (const std::string_view name :
       {work_file::target_name, work_file::design_statements, work_file::input_data,
        work_file::dictionary, work_file::module_list, work_file::file_list, work_file::keep_marker,
        work_file::store_journal, work_file::source_journal}) {
    guard.protect(name);
  }
  if (installed) {
    const std::string control = pointer.path_of(control_file);
    guard.protect(control);
    for (const std::string& model : leading_words(disk, control, 2)) {
      guard.protect(pointer.path_of(model));
    }
  }
  for (const std::string& listed : leading_words(disk, work_file::file_list)) {
    guard.protect(listed);
  }
  for (const std::string& module : leading_words(disk, work_file::module_list)) {
    guard.protect(module + ".CSF");
    guard.protect(module + ".KUR");
  }
  return guard;
}

}  // namespace console
