#pragma once

#include <string>
#include <string_view>

#include "support/dos_services.h"
#include "support/fmx000_forms.h"
#include "support/key_set.h"

namespace support {

namespace characters {
/// What the name and the extension of a DOS file are made of.
inline constexpr KeySet file_name = letters_and_digits | KeySet::of("@!#$%&'()-^_~");
}  // namespace characters

struct PathParts {
  char drive = no_drive;
  /// A lone backslash for the root; otherwise it ends without one.
  std::string directory{};
  std::string name{};
  /// Without the point.
  std::string extension{};
  bool operator==(const PathParts&) const = default;
};

enum class PathFault { none, drive, name, directory };

struct SplitPath {
  PathFault fault = PathFault::none;
  /// In capitals, and as far as the split got.
  PathParts parts;
};

/// A name has one to eight characters and an extension up to three; both may hold '*' and '?'.
SplitPath FS_SPLITPATH(std::string_view path);

std::string FS_MAKEPATH(const PathParts& parts);

/// Completed with the current drive and, on that drive, with the current directory.
std::string FS_FULLPATH(const Dos& dos, std::string_view path);

/// A text field whose letters arrive as capitals.
TextInput FS_EDITPATH(Forms& forms, Position at, const KeySet& exit, int width,
                      std::string_view text, int position = 0);

}  // namespace support
