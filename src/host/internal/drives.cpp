/*
 * Maps drive letters to host directories and walks DOS paths down to host paths one name at a
 * time. The roots are read once, at construction; the current drive is not stored but worked out
 * from the working directory at each call, so a change of directory can change it. Paths on the
 * current drive start at "./", those on another at its remembered directory or else at its root.
 */
#include "host/internal/drives.h"

#include <sys/stat.h>

#include <algorithm>

#include "host/internal/directory.h"
#include "host/internal/posix.h"
#include "host/strings.h"

namespace host {
namespace {

std::string with_slash(std::string directory) {
  if (!directory.ends_with('/')) directory += '/';
  return directory;
}

bool is_present(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

/// How the directory spells the name; as given when it has no such name.
std::string spelling(const std::string& directory, std::string_view name) {
  if (is_present(directory + std::string(name))) return std::string(name);
  // "NAME." is NAME without an extension.
  if (name.size() > 1 && name.ends_with('.') && name != "..") {
    name.remove_suffix(1);
    if (is_present(directory + std::string(name))) return std::string(name);
  }
  // An exact spelling has won above. The names come in byte order, so for ReadMe a README is taken
  // before a readme.
  for (const std::string& candidate : names_in(directory)) {
    if (equal_ignoring_case(candidate, name)) return candidate;
  }
  return std::string(name);
}

}  // namespace

Drives::Drives() {
  for (char drive = 'A'; drive < 'Z'; ++drive) {
    // realpath resolves links, as getcwd does, so that current() can compare the two as plain
    // prefixes.
    const std::string root =
        existing_real_path(environment(std::string("WORKBENCH_DRIVE_") + drive));
    if (is_directory(root)) roots_[drive] = with_slash(root);
  }
  // This root begins every absolute path, so current() finds a drive even when no other root fits.
  roots_['Z'] = "/";
}

char Drives::current() const {
  const std::string here = with_slash(working_directory());
  char deepest = 'Z';
  std::size_t depth = 0;
  for (const auto& [drive, root] : roots_) {
    // The closing slashes keep a root /data/ from claiming /database. Of two equal roots the first
    // letter wins.
    if (root.size() > depth && here.starts_with(root)) {
      deepest = drive;
      depth = root.size();
    }
  }
  return deepest;
}

std::string Drives::current_directory() const {
  std::string below(slice(working_directory(), roots_.at(current()).size()));
  std::ranges::replace(below, '/', '\\');
  return below;
}

Result<std::string> Drives::root(char drive) const {
  const auto found = roots_.find(to_upper(drive));
  if (found == roots_.end()) return DosError::invalid_drive;
  return found->second;
}

Result<std::string> Drives::directory_on(char drive) const {
  if (to_upper(drive) == current()) return std::string("./");
  const auto visited = directories_.find(to_upper(drive));
  return visited == directories_.end() ? root(drive) : visited->second;
}

void Drives::remember_directory() { directories_[current()] = with_slash(working_directory()); }

Result<std::string> Drives::resolve(std::string_view path) const {
  if (path.empty() || path.find('\0') != std::string_view::npos) return DosError::path_not_found;

  Result<std::string> start = std::string("./");
  bool at_drive_root = path.starts_with('\\');
  if (path.size() >= 2 && path[1] == ':' && is_letter(path[0])) {
    at_drive_root = path.find_first_of("\\/") == 2;
    start = at_drive_root ? root(path[0]) : directory_on(path[0]);
    path.remove_prefix(2);
  } else if (at_drive_root) {
    start = root(current());
  } else if (path.starts_with('/')) {
    start = std::string("/");
  }
  if (!start) return start;

  std::string resolved = *start;
  int depth = 0;
  for (const std::string_view name : words(path, "\\/")) {
    // Counts the levels below the start: "\A\..\.." goes 1, 0, -1 and fails, since a drive's root
    // has no parent. Only paths from a drive's root are held to this.
    if (name != ".") depth += name == ".." ? -1 : 1;
    // Tested before the name is added, so that only the last name may be missing.
    if ((at_drive_root && depth < 0) || !is_directory(resolved)) return DosError::path_not_found;
    resolved = with_slash(resolved);
    resolved += spelling(resolved, name);
  }
  const bool names_directory = path.ends_with('\\') || path.ends_with('/');
  if (names_directory && !is_directory(resolved)) return DosError::path_not_found;
  return resolved;
}

}  // namespace host
