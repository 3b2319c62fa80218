/*
 * Builds two write guards from the pointer file and the lists in the design directory. The upload
 * guard starts as a copy of the design guard and then gains the work files, the control file with
 * its models, and the listed files, so these extra names do not reach the first guard. A list that
 * cannot be opened adds nothing.
 */
#include "console/design_guard.h"

#include <string>
#include <vector>

#include "console/pointer_file.h"
#include "console/work_files.h"
#include "host/strings.h"

namespace console {
namespace {

/// Of a control file the second word of each of its first `lines`, of a list the first word of
/// every line.
std::vector<std::string> leading_words(host::Disk& disk, std::string_view file_name,
                                       std::size_t lines = 0) {
  std::vector<std::string> words;
  auto file = disk.open_text(file_name);
  if (!file) return words;
  // The index of the word to take: the first in a list, the second in a control file.
  const std::size_t wanted = lines == 0 ? 0 : 1;
  while (const auto line = file->read_line()) {
    const auto parts = host::words(*line, " \t");
    if (parts.size() > wanted) words.emplace_back(parts[wanted]);
    // Lines too short to give a word still count towards the limit; zero means no limit.
    if (lines != 0 && --lines == 0) break;
  }
  static_cast<void>(file->close());
  return words;
}

}  // namespace

DesignGuards design_guards(host::Disk& disk, std::string_view control_file) {
  const PointerFile pointer = read_pointer_file(disk);
  const bool installed = pointer.failure == PointerFile::Failure::none;
  host::WriteGuard design(disk, installed ? pointer.program_directory : "");
  host::WriteGuard upload = design;
  for (const std::string_view name :
       {work_file::target_name, work_file::design_statements, work_file::input_data,
        work_file::dictionary, work_file::module_list, work_file::file_list, work_file::keep_marker,
        work_file::store_journal, work_file::source_journal}) {
    upload.protect(name);
  }
  if (installed) {
    const std::string control = pointer.path_of(control_file);
    upload.protect(control);
    for (const std::string& model : leading_words(disk, control, 2)) {
      upload.protect(pointer.path_of(model));
    }
  }
  for (const std::string& listed : leading_words(disk, work_file::file_list)) {
    upload.protect(listed);
  }
  for (const std::string& module : leading_words(disk, work_file::module_list)) {
    // The list gives bare module names: a module `A` protects A.CSF and A.KUR.
    upload.protect(module + ".CSF");
    upload.protect(module + ".KUR");
  }
  return {std::move(design), std::move(upload)};
}

}  // namespace console
