/*
 * Turns DOS path names into host files and opens, creates, replaces, renames, removes and holds
 * them. A name is first looked up among the ports and then resolved through the drives; the errors
 * of both come back as DosError values. Regular files pass through open_regular, which takes the
 * flock that carries the sharing mode, while a replacement is written under a temporary name and
 * takes its target's place when the File is closed. The text calls are layers over those that
 * yield a File. Checks made before a host call give the DOS answer, and flags such as O_EXCL and
 * O_NOFOLLOW make the host refuse when the name has changed in between.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "host/disk.h"
#include "host/internal/directory.h"
#include "host/internal/drives.h"
#include "host/internal/heartbeat.h"
#include "host/internal/holds.h"
#include "host/internal/host_port.h"
#include "host/internal/open_file.h"

namespace host {
namespace {

constexpr mode_t new_file_mode = 0666;

// Follows links, so a link to a character device or a FIFO counts as one. A name that cannot be
// examined does not.
bool is_host_device(const std::string& host_path) {
  struct stat status {};
  return stat(host_path.c_str(), &status) == 0 &&
         (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode));
}

bool is_link(const std::string& host_path) {
  struct stat status {};
  return lstat(host_path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

/// Links there, such as /dev/stdout or /proc/self/fd/0, look like regular files while what is
/// written goes elsewhere.
bool is_special_place(const std::string& host_path) {
  return host_path.starts_with("/dev/") || host_path.starts_with("/proc/");
}

/// A name that leads somewhere, or a link that leads nowhere.
bool is_taken(const std::string& host_path) {
  // access follows links and so fails for one that leads nowhere; is_link looks at the link itself
  // and catches that case.
  return access(host_path.c_str(), F_OK) == 0 || is_link(host_path);
}

/// Eight hexadecimal digits that no entry of the directory has for its name.
std::string unused_name(const std::string& host_directory, std::string_view extension) {
  // The directory must end in a slash, since the name is appended to it as it stands. Nothing is
  // reserved here, so callers create the file with O_EXCL, which fails if someone else takes the
  // name first.
  constexpr std::string_view digits = "0123456789ABCDEF";
  std::random_device random;
  for (;;) {
    std::string name;
    // Each digit uses up four bits, the lowest first, so 32 bits give eight digits: 0x1234ABCD
    // becomes DCBA4321.
    for (unsigned bits = random(); name.size() < 8; bits >>= 4) name += digits[bits & 15];
    name += extension;
    if (!is_taken(host_directory + name)) return name;
  }
}

/// The file that a replacement takes the place of: with `follow`, what a link leads to; one that
/// may be written in any case.
Result<std::string> replaceable(const std::string& host_path, Links links) {
  // The link's own path is the target here, so the later rename replaces the link and leaves what
  // it leads to alone.
  if (links == Links::replace && is_link(host_path)) return absolute(host_path);
  if (!is_taken(host_path)) return absolute(host_path);
  // A link that leads nowhere ends here too when links are followed: it is taken, but no regular
  // file is behind it.
  if (!is_regular_file(host_path)) return DosError::access_denied;
  // A rename asks only for write permission on the directory, so without this test a read-only
  // file would be replaced.
  if (access(host_path.c_str(), W_OK) != 0) return last_error();
  return existing_real_path(host_path);
}

}  // namespace

// Resolves a name that is about to be created. Device names are refused, and so are wildcards in
// the last part, which the host itself would accept as ordinary characters.
Result<std::string> Disk::resolve_new(std::string_view path) const {
  if (ports_.device(path) != nullptr) return DosError::access_denied;
  auto resolved = drives_.resolve(path);
  // The part looked at starts with the last slash, so the resolved path must contain one.
  // Wildcards further up are not looked for here.
  if (resolved && has_wildcards(resolved->substr(resolved->rfind('/')))) {
    return DosError::path_not_found;
  }
  return resolved;
}

/// `file_not_found` says that the path names no device.
Result<File> Disk::open_device(std::string_view path, Access access) {
  heartbeat_.beat();
  auto file = std::make_unique<OpenFile>(heartbeat_);
  file->device = ports_.device(path);
  if (file->device == nullptr) {
    // Host devices are considered for writing only. Callers go on to the regular file after any
    // error from here, and there open_regular refuses to read a device or a FIFO.
    if (access != Access::write) return DosError::file_not_found;
    const auto resolved = drives_.resolve(path);
    if (!resolved || !is_host_device(*resolved)) return DosError::file_not_found;
    // own_device owns the port made for this one file, and device merely points at it. File::close
    // therefore flushes through device before it drops own_device.
    file->own_device = std::make_unique<HostPort>(absolute(*resolved), heartbeat_);
    file->device = file->own_device.get();
  }
  return File(std::move(file));
}

// Opens a regular file, or creates one if the flags say so, and locks it by the sharing mode:
// shared for deny_none, exclusive for the others. The lock never waits.
Result<File> Disk::open_regular(const std::string& host_path, int flags, Sharing sharing) {
  // Reading a FIFO or a device might never end.
  if (is_taken(host_path) && !is_regular_file(host_path)) return DosError::access_denied;
  auto file = std::make_unique<OpenFile>(heartbeat_);
  // O_TRUNC is held back because the host would empty the file at once, before the lock shows
  // whether another program is using it.
  file->descriptor =
      Descriptor(::open(host_path.c_str(), (flags & ~O_TRUNC) | O_CLOEXEC, new_file_mode));
  if (!file->descriptor) return last_error();
  // The access mode is a value within O_ACCMODE and not a set of bits, so it is compared after
  // masking. O_RDWR differs from both constants and gives both rights.
  file->readable = (flags & O_ACCMODE) != O_WRONLY;
  file->writable = (flags & O_ACCMODE) != O_RDONLY;
  file->shared = sharing == Sharing::deny_none;

  const int descriptor = file->descriptor.get();
  // Only a lock that another holds refuses the open. After any other failure of flock, as on a
  // file system without locks, the file is opened all the same.
  if (flock(descriptor, (file->shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0 && errno == EAGAIN) {
    return DosError::sharing_violation;
  }
  // Only now that nobody holds the file exclusively may it be emptied.
  if ((flags & O_TRUNC) != 0 && ftruncate(descriptor, 0) != 0) return last_error();
  return File(std::move(file));
}

Result<File> Disk::open(std::string_view path, Sharing sharing) {
  return open_existing(path, Access::read, sharing);
}

Result<File> Disk::open(const WritableName& path, Access access, Sharing sharing) {
  return open_existing(path.path(), access, sharing);
}

// The flags lack O_CREAT, so a missing file is an error and is not made. Every error of
// open_device leads on to the regular file.
Result<File> Disk::open_existing(std::string_view path, Access access, Sharing sharing) {
  if (auto device = open_device(path, access)) return device;
  const auto resolved = drives_.resolve(path);
  if (!resolved) return resolved.error();
  const int flags = access == Access::read ? O_RDONLY : access == Access::write ? O_WRONLY : O_RDWR;
  return open_regular(*resolved, flags, sharing);
}

Result<File> Disk::create(const WritableName& path) {
  if (auto device = open_device(path.path(), Access::write)) return device;
  const auto resolved = resolve_new(path.path());
  if (!resolved) return resolved.error();
  // The link goes first, so that the new file takes its name and what it led to keeps its
  // contents. O_NOFOLLOW then refuses a link put there in the meantime.
  if (is_link(*resolved) && ::unlink(resolved->c_str()) != 0) return last_error();
  return open_regular(*resolved, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, Sharing::deny_none);
}

// Opens a temporary file beside the target. The target stays untouched until File::close renames
// the new file over it; a File dropped before that leaves the old one in place.
Result<File> Disk::create_replacement(const WritableName& path, Links links) {
  if (auto device = open_device(path.path(), Access::write)) return device;
  const auto resolved = resolve_new(path.path());
  // An error from resolve_new is passed along as the target, so one test below covers both steps.
  const auto target = resolved ? replaceable(*resolved, links) : resolved;
  if (!target) return target.error();

  // The temporary file shares the target's directory because a rename cannot cross file systems.
  const std::string temporary = directory_of(*target) + unused_name(directory_of(*target), ".$$$");
  auto file = std::make_unique<OpenFile>(heartbeat_);
  file->descriptor =
      Descriptor(::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, new_file_mode));
  if (!file->descriptor) return last_error();
  file->readable = file->writable = true;
  // Set only once the open has succeeded. Were it set earlier, a failed O_EXCL would lead to the
  // removal of a file that belongs to someone else.
  file->replacement = std::make_unique<Replacement>(Replacement{TemporaryFile(temporary), *target});
  struct stat old {};
  // The new file takes over the old one's permission bits: a target with mode 0600 stays at 0600
  // rather than what 0666 and the umask give. Without an old file the mode stays as created.
  if (stat(target->c_str(), &old) == 0) fchmod(file->descriptor.get(), old.st_mode & ACCESSPERMS);
  return File(std::move(file));
}

// Makes an empty file and fails if the name is in use.
DosError Disk::create_new(const WritableName& path) {
  const auto resolved = resolve_new(path.path());
  if (!resolved) return resolved.error();
  // A link that leads nowhere counts as a free name and is removed, since O_EXCL would refuse it.
  // A link that leads somewhere stays and makes the open fail.
  if (is_link(*resolved) && access(resolved->c_str(), F_OK) != 0 &&
      ::unlink(resolved->c_str()) != 0) {
    return last_error();
  }
  const Descriptor made(::open(
      resolved->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, new_file_mode));
  return made ? DosError::none : last_error();
}

// Creates an empty file under a random name and gives back its DOS path, not the host path: for
// C:\TEMP something like C:\TEMP\1A2B3C4D. The file is closed again on return.
Result<std::string> Disk::create_unique(std::string_view directory) {
  std::string path(directory);
  if (!path.ends_with('\\') && !path.ends_with('/')) path += '\\';
  const auto resolved = drives_.resolve(path);
  if (!resolved) return resolved.error();
  const std::string name = unused_name(*resolved + "/", "");
  auto file = open_regular(*resolved + "/" + name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW,
                           Sharing::deny_none);
  if (!file) return file.error();
  return path + name;
}

Result<TextReader> Disk::open_text(std::string_view path) {
  auto file = open(path);
  if (!file) return file.error();
  return TextReader(std::move(*file));
}

Result<TextWriter> Disk::create_text(const WritableName& path) {
  auto file = create(path);
  if (!file) return file.error();
  return TextWriter(std::move(*file));
}

Result<std::vector<std::string>> Disk::read_lines(std::string_view path) {
  auto reader = open_text(path);
  if (!reader) return reader.error();
  std::vector<std::string> lines;
  while (auto line = reader->read_line()) lines.push_back(std::move(*line));
  // read_line yields nothing both at the end and after a failure, so the error must be asked for
  // before the lines count as complete.
  if (failed(reader->error())) return reader->error();
  return lines;
}

DosError Disk::replace_lines(const WritableName& path, const std::vector<std::string>& lines,
                             Links links) {
  auto file = create_replacement(path, links);
  if (!file) return file.error();
  TextWriter writer(std::move(*file));
  // The result of each write is not looked at: File keeps the first failed write to a replacement,
  // and closing then reports it and leaves the target as it was.
  for (const std::string& line : lines) writer.write_line(line);
  return writer.close();
}

// Gives a guard that removes the file when dropped. For a name that does not resolve or is no
// regular file the guard is empty and removes nothing.
TemporaryFile Disk::as_temporary(const WritableName& path) {
  const auto resolved = drives_.resolve(path.path());
  return resolved && is_regular_file(*resolved) ? TemporaryFile(absolute(*resolved))
                                                : TemporaryFile();
}

DosError Disk::remove(const WritableName& path) {
  if (ports_.device(path.path()) != nullptr) return DosError::access_denied;
  const auto resolved = drives_.resolve(path.path());
  if (!resolved) return resolved.error();
  // A missing name passes this test, so that unlink can report it as missing. For a link to a
  // regular file, unlink removes the link and not the file.
  if (is_taken(*resolved) && !is_regular_file(*resolved)) return DosError::access_denied;
  if (is_special_place(*resolved)) return DosError::access_denied;
  return ::unlink(resolved->c_str()) == 0 ? DosError::none : last_error();
}

DosError Disk::rename(const WritableName& from, const WritableName& to) {
  const auto source = drives_.resolve(from.path());
  const auto target = source ? resolve_new(to.path()) : source;
  if (!target) return target.error();
  // A missing source is left for the host call to report, even when the target is taken.
  if (is_taken(*source) && is_taken(*target)) return DosError::access_denied;
  // A name that is taken meanwhile, even by an empty directory, stays as it is.
  if (renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, target->c_str(), RENAME_NOREPLACE) == 0) {
    return DosError::none;
  }
  if (errno != EINVAL && errno != ENOSYS) return last_error();  // a file system without it
  return std::rename(source->c_str(), target->c_str()) == 0 ? DosError::none : last_error();
}

DosError Disk::rename_over(const WritableName& from, const WritableName& to, Links links) {
  const auto source = drives_.resolve(from.path());
  const auto resolved = source ? resolve_new(to.path()) : source;
  const auto target = resolved ? replaceable(*resolved, links) : resolved;
  if (!target) return target.error();
  const Descriptor finished(::open(source->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  // The contents must be on the disk before the name changes; otherwise a crash could leave the
  // target's name on incomplete data. O_NONBLOCK keeps the open from waiting on a FIFO.
  if (!finished || fsync(finished.get()) != 0) return last_error(DosError::write_fault);
  return std::rename(source->c_str(), target->c_str()) == 0 ? DosError::none : last_error();
}

// O_CREAT is not among the flags, so the path must already exist.
Result<Hold> Disk::hold(std::string_view path) {
  heartbeat_.beat();
  const auto resolved = drives_.resolve(path);
  if (!resolved) return resolved.error();
  // A FIFO is opened without waiting for a writer; the descriptor is only ever locked.
  return HoldAccess::take(*resolved, O_RDONLY | O_NONBLOCK);
}

// Empty for an empty path or one without a host path. If the links cannot be resolved, the host
// path is given as it is. Trailing slashes go, except that the root stays "/".
std::string Disk::weakly_canonical_path(std::string_view path) const {
  if (path.empty()) return {};
  const auto host_path = this->host_path(path);
  if (!host_path) return {};
  std::error_code error;
  const auto real = std::filesystem::weakly_canonical(*host_path, error);
  std::string result = error ? *host_path : real.string();
  while (result.size() > 1 && result.ends_with('/')) result.pop_back();
  return result;
}

// Device and inode number together name one file, so two paths that reach it by different names or
// links compare equal.
std::optional<FileIdentity> Disk::identity(std::string_view path) const {
  const auto resolved = drives_.resolve(path);
  struct stat status {};
  if (!resolved || stat(resolved->c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

bool Disk::takes_no_file(std::string_view path) const {
  if (ports_.device(path) != nullptr) return true;
  const auto resolved = drives_.resolve(path);
  if (!resolved) return false;
  if (is_taken(*resolved) && !is_regular_file(*resolved)) return true;
  // Both forms are needed: /dev/stdout may lead to a file outside /dev, and a link elsewhere may
  // lead into /dev.
  return is_special_place(*resolved) || is_special_place(weakly_canonical_path(path));
}

}  // namespace host
