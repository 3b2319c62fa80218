#include "setup/q57_directories.h"

#include <chrono>
#include <random>
#include <vector>

#include "support/parameters.h"

namespace setup {
namespace {

using namespace support;
using host::DosError;

constexpr int name_taken = 298;
constexpr int unsuitable_path = 299;

/// In bytes.
constexpr std::uint32_t room_for_a_design = 860'000;

/// The note in a directory that is being made.
std::string note_in(std::string_view directory) {
  return FS_MAKEPATH({.directory = std::string(directory), .name = "MAKING", .extension = "XMT"});
}

/// Of the current directory, one for each directory that a run makes: NEWDIR-C-ARCHIVE.XMT for
/// C:\ARCHIVE.
std::string journal_of(const std::string& full_path) {
  const SplitPath split = FS_SPLITPATH(full_path);
  return "NEWDIR-" + std::string{split.parts.drive} + "-" + split.parts.name + ".XMT";
}

/// The current directory, which NEWDIR.XMT is written into: C:\SAMPLE.
std::string this_design(const Dos& dos) {
  return std::string{dos.DO_GETDRIVE(), ':', '\\'} + dos.DO_GETDIR();
}

/// What the note says: the directory, and that this design makes it.
std::vector<std::string> note_of(const Dos& dos, const std::string& full_path) {
  return {full_path, this_design(dos)};
}

/// A name at the drive's root that nothing has, such as C:\1F0A93B2.$$$.
std::string unused_name_at(host::Disk& disk, char drive) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  std::random_device random;
  for (;;) {
    std::string name{drive, ':', '\\'};
    for (unsigned bits = random(); name.size() < 11; bits >>= 4U) name += digits[bits & 15U];
    name += ".$$$";
    if (!disk.file_exists(name) && !disk.directory_exists(name)) return name;
  }
}

/// Keeps every other q57 from making a directory on the drive meanwhile. A disk without locks
/// keeps nobody out, and the work goes on without. Each run holds the root only for a few steps on
/// the disk, but many may wait at once: it is tried every millisecond, so that a waiting run takes
/// it in the moment that it comes free, and for long enough that no run waits in vain behind a
/// queue.
host::Result<host::Hold> hold_root(Library& library, char drive) {
  using namespace std::chrono_literals;
  host::Machine& machine = library.machine;
  const std::string root{drive, ':', '\\'};
  auto hold = host::hold_when_free(machine, {.interval = 1ms, .limit = 60s},
                                   [&] { return machine.disk().hold(root); });
  if (!hold && hold.error() == host::no_locks) return host::Hold();
  return hold;
}

/// Where a stopped run made the directory under its name of its own, as its journal says.
std::string made_by_a_stop(host::Disk& disk, const std::string& journal,
                           const std::string& full_path) {
  const auto lines = disk.read_lines(journal);
  if (!lines || lines->size() != 2 || lines->front() != full_path) return "";
  return disk.directory_exists(lines->back()) ? lines->back() : "";
}

/// Whether a stopped run of this design has given the directory its name, and not finished it.
bool left_by_a_stop(const Dos& dos, host::Disk& disk, const std::string& full_path) {
  if (!disk.directory_exists(full_path)) return false;
  const auto note = disk.read_lines(note_in(full_path));
  return note && *note == note_of(dos, full_path);
}

DosError delete_files_in(Library& library, const std::string& directory) {
  const std::string pattern = FS_MAKEPATH({.directory = directory, .name = "*", .extension = "*"});
  while (const auto file = library.dos.DO_FINDFILE(pattern, host::Search::files, true)) {
    const DosError error = library.files.FS_DELETE(
        host::WritableName::own(FS_MAKEPATH({.directory = directory, .name = file->name})));
    if (failed(error)) return error;
  }
  return DosError::none;
}

/// Makes the directory under a name of its own, noted first in the journal, or takes up the one
/// that a stopped run made so; and gives it its name.
DosError make_and_name(Library& library, const std::string& journal, const std::string& full_path) {
  host::Disk& disk = library.machine.disk();
  std::string made = made_by_a_stop(disk, journal, full_path);
  if (made.empty()) {
    made = unused_name_at(disk, full_path.front());
    if (const DosError error = disk.replace_lines(host::WritableName::own(journal),
                                                  {full_path, made}, host::Links::replace);
        failed(error)) {
      return error;
    }
    if (const DosError error = library.files.FS_MKDIR(made); failed(error)) {
      static_cast<void>(disk.remove(host::WritableName::own(journal)));
      return error;
    }
  }
  // Written in its place: a note cut short by a stop is written again by the next run.
  auto note = disk.create_text(host::WritableName::own(note_in(made)));
  DosError error = note ? DosError::none : note.error();
  if (note) {
    for (const std::string& line : note_of(library.dos, full_path)) note->write_line(line);
    error = note->close();
  }
  // The name was validated, and the rename takes no place that anything has meanwhile.
  if (!failed(error)) {
    error =
        library.dos.DO_RENAME(host::WritableName::own(made), host::WritableName::own(full_path));
  }
  if (failed(error)) static_cast<void>(ND_REMOVEDIR(library, made));
  static_cast<void>(disk.remove(host::WritableName::own(journal)));
  return error;
}

}  // namespace

Refusal ND_VALIDATE(Library& library, std::string_view path) {
  if (path.empty()) return message::field_required;
  const auto [fault, parts] = FS_SPLITPATH(path);
  if (fault != PathFault::none || parts.directory != "\\" || !parts.extension.empty()) {
    return unsuitable_path;
  }
  const std::string full_path = FS_MAKEPATH(parts);
  if (library.dos.DO_FINDFILE(full_path, host::Search::files_and_directories, true) &&
      !left_by_a_stop(library.dos, library.machine.disk(), full_path)) {
    return name_taken;
  }
  if (ND_FREESPACE(library.dos, parts.drive) < room_for_a_design) return unsuitable_path;
  return std::nullopt;
}

std::uint32_t ND_FREESPACE(Dos& dos, char drive) {
  const auto [code, space] = dos.DO_DISKFREE(drive);
  return code == 0 ? std::uint32_t{space.free_clusters} * space.bytes_per_cluster : 0;
}

host::Result<NewDirectory> ND_CREATEDIR(Library& library, std::string_view path) {
  host::Disk& disk = library.machine.disk();
  std::string full_path = FS_MAKEPATH(FS_SPLITPATH(path).parts);
  auto hold = hold_root(library, full_path.front());
  if (!hold) return hold.error();
  const std::string journal = journal_of(full_path);
  if (left_by_a_stop(library.dos, disk, full_path)) {
    // It has its name, and the journal may be all that is left to go.
    static_cast<void>(disk.remove(host::WritableName::own(journal)));
  } else if (const DosError error = make_and_name(library, journal, full_path); failed(error)) {
    return error;
  }
  return NewDirectory(disk, std::move(full_path), std::move(*hold));
}

void ND_WRITENEWDIR(NewDirectory& directory, const std::string& description) {
  static_cast<void>(directory.disk_->replace_lines(host::WritableName::own("NEWDIR.XMT"),
                                                   {directory.full_path(), description},
                                                   host::Links::replace));
  static_cast<void>(
      directory.disk_->remove(host::WritableName::own(note_in(directory.full_path()))));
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
