#pragma once

#include <string>
#include <string_view>

namespace host {

class WriteGuard;

/// A name that the disk may write, replace or delete under. The disk takes no other: a name from a
/// setting, an argument or a data file becomes one only where a write guard lets it through, so no
/// caller can forget to ask.
class WritableName {
 public:
  /// A name that the program makes up itself and nobody else can set: one of its own work files, a
  /// name that it made unique, a file that it keeps in a directory that it found itself.
  static WritableName own(std::string_view path) { return WritableName(path); }

  /// A name from the command line of a tool that writes where it is told, as a command interpreter
  /// does, and guards nothing.
  static WritableName as_told(std::string_view path) { return WritableName(path); }

  const std::string& path() const { return path_; }

 private:
  friend class WriteGuard;
  explicit WritableName(std::string_view path) : path_(path) {}

  std::string path_;
};

}  // namespace host
