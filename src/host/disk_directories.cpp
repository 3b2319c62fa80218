/*
 * Implements the directory side of `Disk`: searching, making, removing and changing directories,
 * and measuring free space. Paths are first resolved to host paths through the drives, and a
 * failure there is returned before the host is touched. After that the POSIX calls do the work,
 * and their errors are turned into DOS errors. The current directory is that of the process, so
 * changing it affects every later relative path.
 */
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>

#include "host/disk.h"
#include "host/internal/directory.h"
#include "host/internal/drives.h"
#include "host/internal/heartbeat.h"
#include "host/internal/posix.h"
#include "host/strings.h"

namespace host {
namespace {

/// A directory that is missing is a missing path, not a missing file.
DosError last_directory_error() {
  const DosError error = last_error();
  return error == DosError::file_not_found ? DosError::path_not_found : error;
}

}  // namespace

Result<std::vector<DirectoryEntry>> Disk::find(std::string_view pattern, Search search) {
  heartbeat_.beat();
  const auto resolved = drives_.resolve(pattern);
  if (!resolved) return resolved.error();
  // The directory part keeps its final slash, so a name can be appended to it directly.
  const std::string directory = directory_of(*resolved);
  const std::string last_name = resolved->substr(directory.size());

  std::vector<DirectoryEntry> entries;
  // A name without wildcards is looked up directly, and the directory is not listed.
  const bool wild = has_wildcards(last_name);
  for (const std::string& name : wild ? names_in(directory) : std::vector{last_name}) {
    struct stat status {};
    // `stat` follows links, so a link is reported as what it leads to. A dangling link, or a file
    // that vanished after the listing, is passed over.
    if (!matches_pattern(name, last_name) || stat((directory + name).c_str(), &status) != 0)
      continue;
    if (S_ISREG(status.st_mode)) {
      entries.push_back({to_upper(name), DirectoryEntry::archive, status.st_size, status.st_mtime});
    } else if (S_ISDIR(status.st_mode) && search == Search::files_and_directories) {
      entries.push_back({to_upper(name), DirectoryEntry::directory, 0, status.st_mtime});
    }
  }
  if (entries.empty()) return DosError::no_more_files;
  // The names are already in capitals, so case does not affect the order.
  std::ranges::sort(entries, {}, &DirectoryEntry::name);
  return entries;
}

bool Disk::file_exists(std::string_view path) const {
  const auto resolved = drives_.resolve(path);
  return resolved && is_regular_file(*resolved);
}

bool Disk::directory_exists(std::string_view path) const {
  const auto resolved = drives_.resolve(path);
  return resolved && is_directory(*resolved);
}

DosError Disk::make_directory(std::string_view path) {
  const auto resolved = resolve_new(path);
  if (!resolved) return resolved.error();
  // The process's umask still takes bits away from this mode.
  return mkdir(resolved->c_str(), 0777) == 0 ? DosError::none : last_directory_error();
}

DosError Disk::remove_directory(std::string_view path) {
  const auto resolved = drives_.resolve(path);
  if (!resolved) return resolved.error();
  // Compares real paths, so another spelling of the working directory, or a link to it, is caught
  // too. The host itself may allow its removal, which would leave the program in a directory that
  // no longer exists.
  if (existing_real_path(*resolved) == working_directory()) return DosError::current_directory;
  if (resolved->ends_with('/')) return DosError::access_denied;  // a drive's root
  return rmdir(resolved->c_str()) == 0 ? DosError::none : last_directory_error();
}

DosError Disk::change_directory(std::string_view path) {
  const auto resolved = drives_.resolve(path);
  if (!resolved) return resolved.error();
  // Has to come before `chdir`, while the directory being left is still the current one.
  drives_.remember_directory();
  return chdir(resolved->c_str()) == 0 ? DosError::none : last_directory_error();
}

DosError Disk::select_drive(char drive) {
  // The braces build a string of two characters, so 'C' becomes "C:".
  return is_letter(drive) ? change_directory(std::string{drive, ':'}) : DosError::invalid_drive;
}

char Disk::current_drive() const { return drives_.current(); }
std::string Disk::current_directory() const { return drives_.current_directory(); }

Result<DiskSpace> Disk::free_space(char drive) const {
  const auto directory = drives_.directory_on(drive);
  if (!directory) return directory.error();
  struct statvfs volume {};
  if (statvfs(directory->c_str(), &volume) != 0) return DosError::not_ready;

  constexpr std::uint64_t most_clusters = 0xFFFF;
  constexpr std::uint64_t largest_cluster = 0x8000;
  // Widened to 64 bits before multiplying, so that a large volume does not overflow.
  const std::uint64_t total = std::uint64_t{volume.f_blocks} * volume.f_frsize;
  // Doubles the cluster until the count fits in 16 bits: 100 MiB would be 204800 clusters of 512
  // bytes, and ends as 51200 of 2048.
  std::uint64_t cluster = 512;
  while (cluster < largest_cluster && total / cluster > most_clusters) cluster *= 2;
  // Capped before the cast, which would wrap. A larger disk shows 65535 clusters of 32768 bytes,
  // just under 2 GiB.
  const auto clusters = [&](std::uint64_t bytes) {
    return static_cast<std::uint16_t>(std::min(bytes / cluster, most_clusters));
  };
  // `f_bavail` leaves out the blocks that are reserved for privileged users.
  return DiskSpace{clusters(std::uint64_t{volume.f_bavail} * volume.f_frsize), clusters(total),
                   static_cast<std::uint16_t>(cluster)};
}

Result<std::string> Disk::host_path(std::string_view path) const {
  const auto resolved = drives_.resolve(path);
  if (!resolved) return resolved.error();
  return absolute(resolved->starts_with("./") ? resolved->substr(2) : *resolved);
}

bool Disk::is_device(std::string_view path) const { return ports_.device(path) != nullptr; }

}  // namespace host
