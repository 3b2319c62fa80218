#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/disk.h"
#include "host/port.h"

namespace support {

/// In the place of a drive letter: the current drive.
inline constexpr char no_drive = ' ';

struct DiskFree {
  static constexpr int invalid_drive = 1;
  static constexpr int critical_error = 2;

  /// The space is known only when this is 0.
  int code = 0;
  host::DiskSpace space{};
};

enum class Writable { yes, cannot_create, cannot_close, cannot_delete };

enum class CopyDate { of_source, today };

/// The result of a copy that found the disk full.
inline constexpr int short_write = -1;

/// Directories, files, disks and the printer. Every failure is a result; none stops the program.
class Dos {
 public:
  Dos(host::Disk& disk, host::Port& printer) : disk_(disk), printer_(printer) {}

  DiskFree DO_DISKFREE(char drive);
  /// Tries it with a file under a name that is not in use.
  Writable DO_WRITABLE(char drive);

  /// The first match of the pattern, or the next match of the latest pattern.
  host::Result<host::DirectoryEntry> DO_FINDFILE(std::string_view pattern, host::Search search,
                                                 bool first);

  /// Without the drive and without a leading backslash.
  std::string DO_GETDIR() const { return disk_.current_directory(); }
  char DO_GETDRIVE() const { return disk_.current_drive(); }

  host::DosError DO_MKDIR(std::string_view path);
  host::DosError DO_RMDIR(std::string_view path);
  host::DosError DO_CHDIR(std::string_view path);
  host::DosError DO_DELETE(const host::WritableName& path);
  host::DosError DO_RENAME(const host::WritableName& from, const host::WritableName& to);

  /// 0, a DOS error number or `short_write`. The target changes only when the copy is complete,
  /// and a symbolic link of its name is replaced, not followed.
  [[nodiscard]] int DO_COPYFILE(std::string_view source, const host::WritableName& target,
                                CopyDate date);

  /// False when the printer does not take it.
  [[nodiscard]] bool DO_PRINTCHAR(char character);
  /// DO_PRINTCHAR for a run of characters, up to the first that fails: how many were taken.
  [[nodiscard]] std::size_t print(std::string_view text);
  /// False while the printer's port still holds characters that it took.
  [[nodiscard]] bool flush_printer();
  /// Keeps the printer for this program's report, without waiting: false while another program
  /// keeps it for one of its own.
  [[nodiscard]] bool hold_printer();
  void release_printer() { printer_hold_.release(); }

 private:
  // Between DO_TRAPON and DO_TRAPOFF a failing device is told apart from a refused request.
  void DO_TRAPON();
  /// Whether a critical error has happened since DO_TRAPON.
  bool DO_TRAPOFF();
  void DO_CRITICAL(host::DosError error);

  host::Disk& disk_;
  host::Port& printer_;
  host::Hold printer_hold_;
  bool critical_error_ = false;
  std::size_t printed_since_flush_ = 0;
  std::vector<host::DirectoryEntry> matches_;
  std::size_t next_match_ = 0;
};

}  // namespace support
