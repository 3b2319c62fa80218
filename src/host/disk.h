#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/error.h"
#include "host/file.h"
#include "host/holds.h"
#include "host/text_file.h"
#include "host/writable_name.h"

namespace host {

class Drives;

enum class Access { read, write, read_write };

/// An exclusive open needs the file to itself and keeps every later open out; the loser gets
/// `sharing_violation`.
enum class Sharing { deny_none, exclusive };

enum class Search { files, files_and_directories };

/// What a replacement does with a symbolic link at its name: `follow` replaces the file that the
/// link leads to, in its place; `replace` puts a new file of this directory in the place of the
/// link.
enum class Links { follow, replace };

/// What a file is, whatever its names: two hard links of one file have the same.
struct FileIdentity {
  std::uint64_t device;
  std::uint64_t inode;

  bool operator==(const FileIdentity&) const = default;
};

struct DirectoryEntry {
  static constexpr std::uint8_t directory = 0x10;
  static constexpr std::uint8_t archive = 0x20;

  /// In capitals.
  std::string name;
  /// `archive` for a file, `directory` for a directory.
  std::uint8_t attributes;
  std::int64_t size;
  std::time_t modified;
};

/// Scaled and capped, so that clusters times bytes stays below 2 GB on any disk.
struct DiskSpace {
  std::uint16_t free_clusters;
  std::uint16_t total_clusters;
  std::uint16_t bytes_per_cluster;
};

/// Files and directories by their DOS paths. Names are found without regard to case and created
/// as given; a path that starts with '/' is the host's.
class Disk {
 public:
  Disk(Drives& drives, Ports& ports, Heartbeat& heartbeat)
      : drives_(drives), ports_(ports), heartbeat_(heartbeat) {}

  /// Opens what exists, to be read.
  Result<File> open(std::string_view path, Sharing sharing = Sharing::deny_none);

  /// Opens what exists, to be written or read and written. A DOS device name opens as that device,
  /// and so does a host device or FIFO that is only to be written.
  Result<File> open(const WritableName& path, Access access, Sharing sharing = Sharing::deny_none);

  /// Opens for writing, new or emptied. A symbolic link at the name is replaced by a new file: what
  /// it leads to is never written.
  Result<File> create(const WritableName& path);

  /// Opens a new file beside the path, which takes its place in one step when it is closed. Until
  /// then, and after any failure, whatever has that name stays as it is.
  Result<File> create_replacement(const WritableName& path, Links links = Links::follow);

  /// Creates an empty file where there is none: `access_denied` when the name is taken, unless by
  /// a symbolic link that leads nowhere, which it takes the place of. Of two programs that create
  /// the same file at once, only one succeeds.
  DosError create_new(const WritableName& path);

  /// Creates an empty file under a new name, and gives the directory with that name appended.
  Result<std::string> create_unique(std::string_view directory);

  Result<TextReader> open_text(std::string_view path);
  Result<TextWriter> create_text(const WritableName& path);

  /// All lines of a text file that is small enough to hold.
  Result<std::vector<std::string>> read_lines(std::string_view path);

  /// Writes the lines as a replacement.
  DosError replace_lines(const WritableName& path, const std::vector<std::string>& lines,
                         Links links = Links::follow);

  /// Takes charge of a work file that the run has made: it goes when the result is dropped. Nothing
  /// is removed if there is no such file.
  TemporaryFile as_temporary(const WritableName& path);

  /// Deletes a regular file; anything else gives `access_denied`.
  DosError remove(const WritableName& path);

  /// Refuses a new name that is taken, with `access_denied`.
  DosError rename(const WritableName& from, const WritableName& to);

  /// Flushes a finished file and puts it in the place of another, which need not exist, in one
  /// step. The target cannot be a device or a directory.
  DosError rename_over(const WritableName& from, const WritableName& to,
                       Links links = Links::follow);

  /// Takes the exclusive hold on an existing file or directory without waiting: `held_by_another`
  /// while another program has it, `no_locks` on a disk that cannot give one.
  Result<Hold> hold(std::string_view path);

  /// The entries that match the path's last name, which may be a pattern, sorted by name. Where
  /// there are none the error is `no_more_files`.
  Result<std::vector<DirectoryEntry>> find(std::string_view pattern, Search search = Search::files);

  bool file_exists(std::string_view path) const;
  bool directory_exists(std::string_view path) const;

  DosError make_directory(std::string_view path);
  DosError remove_directory(std::string_view path);

  /// There is one working directory, so a directory on another drive makes that drive current.
  DosError change_directory(std::string_view path);
  DosError select_drive(char drive);
  char current_drive() const;

  /// Without the drive and without a leading backslash; empty in the root.
  std::string current_directory() const;

  Result<DiskSpace> free_space(char drive) const;

  /// The absolute host path, for a library that opens the file itself or a message that names it.
  Result<std::string> host_path(std::string_view path) const;

  /// The host path through every link, as far as the path exists, and as it is written beyond;
  /// without a slash at its end, and empty where the name cannot be a host path. Two names of one
  /// file give the same.
  std::string weakly_canonical_path(std::string_view path) const;

  /// The device and inode of what the name leads to, through links; none where it leads nowhere.
  std::optional<FileIdentity> identity(std::string_view path) const;

  /// Whether the name leads to something that a file cannot take the place of: a DOS device, a host
  /// device, a FIFO, a socket, a directory, or anything under /dev or /proc.
  bool takes_no_file(std::string_view path) const;

  /// Whether the name is a DOS device's, such as "PRN", "com1:" or "NUL".
  bool is_device(std::string_view path) const;

 private:
  Result<File> open_existing(std::string_view path, Access access, Sharing sharing);
  Result<File> open_device(std::string_view path, Access access);
  Result<File> open_regular(const std::string& host_path, int flags, Sharing sharing);
  Result<std::string> resolve_new(std::string_view path) const;

  Drives& drives_;
  Ports& ports_;
  Heartbeat& heartbeat_;
};

}  // namespace host
