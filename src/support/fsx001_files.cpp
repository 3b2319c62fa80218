/*
 * Runs DOS file operations for a program with a form. Those that change something on request go
 * through `announced`, which puts one message before and one after the call. The two questions
 * about a path show no message; they split the path first and answer with the first code that is
 * not 0.
 */
#include "support/fsx001_files.h"

#include "support/fsx000_paths.h"
#include "support/run_time.h"

namespace support {

using host::DosError;

template <typename Operation>
auto Files::announced(Operation operation) {
  forms_.FM_MESSAGE(message::work_begins);
  // The result is held back so that the closing message also appears after a failed operation.
  const auto result = operation();
  forms_.FM_MESSAGE(message::work_ends);
  return result;
}

int Files::FS_COPYFILE(std::string_view from, const host::WritableName& to, CopyDate date) {
  return announced([&] { return dos_.DO_COPYFILE(from, to, date); });
}

DosError Files::FS_DELETE(const host::WritableName& path) {
  return announced([&] { return dos_.DO_DELETE(path); });
}

DosError Files::FS_MKDIR(std::string_view path) {
  return announced([&] { return dos_.DO_MKDIR(path); });
}

DosError Files::FS_RMDIR(std::string_view path) {
  return announced([&] { return dos_.DO_RMDIR(path); });
}

int Files::FS_EXISTS(std::string_view path) {
  const auto [fault, parts] = FS_SPLITPATH(path);
  // A path fault is answered as its place in PathFault: 1 drive, 2 name, 3 directory.
  if (fault != PathFault::none) return static_cast<int>(fault);
  // The drive is asked before the search, so its error is the one reported.
  if (const int code = dos_.DO_DISKFREE(parts.drive).code; code != 0) return code;
  return number(dos_.DO_FINDFILE(FS_MAKEPATH(parts), host::Search::files, true).error());
}

int Files::FS_CANWRITE(std::string_view path) {
  const auto [fault, parts] = FS_SPLITPATH(path);
  if (fault != PathFault::none) return static_cast<int>(fault);
  const Writable drive =
      dos_.DO_WRITABLE(parts.drive == no_drive ? dos_.DO_GETDRIVE() : parts.drive);
  if (drive != Writable::yes) return static_cast<int>(drive);

  const std::string probe = FS_MAKEPATH(parts);
  if (disk_.file_exists(probe)) return file_error_number(DosError::access_denied);
  // Made and deleted only where nothing had the name.
  const host::WritableName made = host::WritableName::own(probe);
  auto file = disk_.create(made);
  if (!file) return file_error_number(file.error());
  // The file is moved into the helper and is gone from here before the name is removed.
  const int result = write_and_read_back(std::move(*file), probe);
  const DosError removed = disk_.remove(made);
  // The probe is removed after a failed test too, but the removal's error counts only when the
  // test itself gave 0.
  return result == 0 && failed(removed) ? file_error_number(removed) : result;
}

int Files::write_and_read_back(host::File file, std::string_view path) {
  constexpr std::string_view sample = "A";
  DosError error = file.write(sample).error;
  // Closing is part of the test: its error counts like the write's, and only then is the file
  // opened again by name.
  if (!failed(error)) error = file.close();
  if (failed(error)) return file_error_number(error);
  auto written = disk_.open(path);
  if (!written) return file_error_number(written.error());
  const auto contents = written->read(sample.size());
  return contents && *contents == sample ? 0 : not_read_back;
}

}  // namespace support
