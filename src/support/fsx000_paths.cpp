/*
 * Takes DOS paths apart into drive, directory, name and extension and joins them again. Before a
 * split the path is trimmed, put in capitals and given backslashes for slashes; then each part
 * found is cut off the front, so the next search starts at 1 again. Completing a path is a split,
 * a filling in of the current drive and directory, and a join.
 */
#include "support/fsx000_paths.h"

#include <algorithm>

#include "host/strings.h"
#include "support/stx000_strings.h"

namespace support {
namespace {

constexpr KeySet directory_characters = characters::file_name | KeySet::of(".\\");
constexpr KeySet pattern_characters = characters::file_name | KeySet::of("*?");
constexpr std::size_t longest_name = 8;
constexpr std::size_t longest_extension = 3;
constexpr std::size_t none = std::string_view::npos;

// Positions count from 1 in these five.

/// One past the end when the character is not there.
std::size_t FS_SCANFROM(std::string_view text, char character, std::size_t start) {
  // A miss gives npos, which min brings down to the size: "README" has no point and gives 7.
  return std::min(text.find(character, start - 1), text.size()) + 1;
}

/// One before the start when the character is not there.
std::size_t FS_FINDFROM(std::string_view text, char character, std::size_t start) {
  // A miss comes back as size + 1, so a position past the size becomes start - 1, which is 0 for a
  // search from 1.
  const std::size_t position = FS_SCANFROM(text, character, start);
  return position > text.size() ? start - 1 : position;
}

/// 0 when no backslash stands after the position.
std::size_t FS_LASTSLASH(std::string_view text, std::size_t after) {
  // The index counts from 0 and `after` from 1, so with 1 a backslash at the very front does not
  // count.
  const std::size_t index = text.rfind('\\');
  return index != none && index >= after ? index + 1 : 0;
}

std::string FS_SUBSTR(std::string_view text, std::size_t first, std::size_t last) {
  // The start may lie past the end, where string_view's own substr would throw: "README" has its
  // extension asked for from 8 to 6.
  return std::string(host::slice(text.substr(0, last), first - 1));
}

bool FS_ALLIN(std::string_view text, const KeySet& allowed) {
  return std::ranges::all_of(text, [&](char character) { return allowed.contains(character); });
}

bool is_pattern(std::string_view text, std::size_t longest) {
  // An empty text passes, which lets a path go without an extension; an empty name needs its own
  // test in split.
  return text.size() <= longest && FS_ALLIN(text, pattern_characters);
}

/// Fills in the parts from left to right, up to the first that is at fault.
PathFault split(std::string_view path, PathParts& parts) {
  const std::size_t colon = FS_FINDFROM(path, ':', 1);
  if (colon != 0) {
    // The colon has to be the second character, after a capital; with one anywhere else the drive
    // is at fault.
    if (colon != 2 || !host::is_upper(path.front())) return PathFault::drive;
    parts.drive = path.front();
  }

  // Looked for in the whole path, so three points inside a name are a directory fault too.
  if (path.find("\\\\") != none || path.find("...") != none) return PathFault::directory;
  path.remove_prefix(colon);
  // "\DOS\A.TXT" has its last backslash at 5: the directory is "\DOS" and "A.TXT" is left. A lone
  // backslash in front is the root and falls to the next branch.
  if (const std::size_t slash = FS_LASTSLASH(path, 1); slash != 0) {
    parts.directory = FS_SUBSTR(path, 1, slash - 1);
    if (!FS_ALLIN(parts.directory, directory_characters)) return PathFault::directory;
    path.remove_prefix(slash);
  } else if (path.starts_with('\\')) {
    parts.directory = "\\";
    path.remove_prefix(1);
  } else if (path.starts_with('.')) {
    // Nothing is cut off here, so the name comes out empty and the split ends with a name fault,
    // but the directory stays in the parts.
    parts.directory = path.starts_with("..") ? ".." : ".";
  }

  // The first point ends the name, so "A.B.C" has the extension "B.C" and fails on the point in
  // it.
  const std::size_t point = FS_SCANFROM(path, '.', 1);
  parts.name = FS_SUBSTR(path, 1, point - 1);
  if (parts.name.empty() || !is_pattern(parts.name, longest_name)) return PathFault::name;
  parts.extension = FS_SUBSTR(path, point + 1, path.size());
  return is_pattern(parts.extension, longest_extension) ? PathFault::none : PathFault::name;
}

}  // namespace

SplitPath FS_SPLITPATH(std::string_view path) {
  std::string plain = host::to_upper(ST_TRIM(path, Trim::both));
  std::ranges::replace(plain, '/', '\\');
  SplitPath result;
  result.fault = split(plain, result.parts);
  return result;
}

std::string FS_MAKEPATH(const PathParts& parts) {
  std::string path;
  if (parts.drive != no_drive) path = {parts.drive, ':'};
  path += parts.directory;
  // The root already ends with a backslash and gets no second one: "\" and "A" give "\A", "\DOS"
  // and "A" give "\DOS\A".
  if (!parts.directory.empty() && !parts.name.empty() && !path.ends_with('\\')) path += '\\';
  path += parts.name;
  if (!parts.extension.empty()) path += '.' + parts.extension;
  return path;
}

std::string FS_FULLPATH(const Dos& dos, std::string_view path) {
  PathParts parts = FS_SPLITPATH(path).parts;
  if (parts.drive == no_drive) parts.drive = dos.DO_GETDRIVE();
  if (parts.drive == dos.DO_GETDRIVE() && !parts.directory.starts_with('\\')) {
    // The relative directory is passed as a name so that FS_MAKEPATH sets the backslash: "SUB"
    // under "WORK" becomes "\WORK\SUB", and "\SUB" where DO_GETDIR is empty.
    parts.directory = FS_MAKEPATH({.directory = '\\' + dos.DO_GETDIR(), .name = parts.directory});
  }
  return FS_MAKEPATH(parts);
}

TextInput FS_EDITPATH(Forms& forms, Position at, const KeySet& exit, int width,
                      std::string_view text, int position) {
  // Capitals are set on the forms as a whole, so they have to be turned off again once the field
  // is done.
  forms.FM_SETUPPER(true);
  TextInput path = forms.FM_GETTEXT(at, exit, width, text, position);
  forms.FM_SETUPPER(false);
  path.value = ST_TRIM(path.value, Trim::both);
  return path;
}

}  // namespace support
