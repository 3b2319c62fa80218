#include "setup/q57_directories.h"

#include "support/parameters.h"

namespace setup {
namespace {

using namespace support;
using host::DosError;

constexpr int name_taken = 298;
constexpr int unsuitable_path = 299;

/// In bytes.
constexpr std::uint32_t room_for_a_design = 860'000;

DosError delete_files_in(Library& library, const std::string& directory) {
  const std::string pattern = FS_MAKEPATH({.directory = directory, .name = "*", .extension = "*"});
  while (const auto file = library.dos.DO_FINDFILE(pattern, host::Search::files, true)) {
    const DosError error = library.files.FS_DELETE(
        host::WritableName::own(FS_MAKEPATH({.directory = directory, .name = file->name})));
    if (failed(error)) return error;
  }
  return DosError::none;
}

}  // namespace

Refusal ND_VALIDATE(Dos& dos, std::string_view path) {
  if (path.empty()) return message::field_required;
  const auto [fault, parts] = FS_SPLITPATH(path);
  if (fault != PathFault::none || parts.directory != "\\" || !parts.extension.empty()) {
    return unsuitable_path;
  }
  if (dos.DO_FINDFILE(FS_MAKEPATH(parts), host::Search::files_and_directories, true)) {
    return name_taken;
  }
  if (ND_FREESPACE(dos, parts.drive) < room_for_a_design) return unsuitable_path;
  return std::nullopt;
}

std::uint32_t ND_FREESPACE(Dos& dos, char drive) {
  const auto [code, space] = dos.DO_DISKFREE(drive);
  return code == 0 ? std::uint32_t{space.free_clusters} * space.bytes_per_cluster : 0;
}

host::Result<std::string> ND_CREATEDIR(Files& files, std::string_view path) {
  const std::string full_path = FS_MAKEPATH(FS_SPLITPATH(path).parts);
  if (const DosError error = files.FS_MKDIR(full_path); failed(error)) return error;
  return full_path;
}

void ND_WRITENEWDIR(host::Disk& disk, const std::string& full_path,
                    const std::string& description) {
  static_cast<void>(disk.replace_lines(host::WritableName::own("NEWDIR.XMT"),
                                       {full_path, description}, host::Links::replace));
}

DosError ND_REMOVEDIR(Library& library, const std::string& full_path) {
  constexpr Position notice{14, 25};
  Forms& forms = library.forms;
  forms.FM_WRITE(notice, forms.attributes().background, "Removing new design directory.");
  DosError error = delete_files_in(library, full_path);
  if (!failed(error)) error = library.files.FS_RMDIR(full_path);
  forms.FM_CLEARLINE(notice.row);
  return error;
}

}  // namespace setup
