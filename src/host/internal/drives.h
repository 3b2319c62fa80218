#pragma once

#include <map>
#include <string>
#include <string_view>

#include "host/error.h"

namespace host {

/// The drive letters, and the way from a DOS path to the host's.
class Drives {
 public:
  /// Takes the roots from the WORKBENCH_DRIVE_ variables.
  Drives();

  /// The drive with the deepest root that holds the working directory.
  char current() const;

  /// The working directory below the current drive's root, with backslashes between its names.
  std::string current_directory() const;

  /// A drive's root, with a closing slash.
  Result<std::string> root(char drive) const;

  /// The host directory that "C:" stands for: where the program last was on that drive.
  Result<std::string> directory_on(char drive) const;

  /// Notes the working directory as the current drive's, before the program leaves it.
  void remember_directory();

  /// The host path, spelled as the existing names are. Its last name need not exist.
  Result<std::string> resolve(std::string_view path) const;

 private:
  std::map<char, std::string> roots_;
  std::map<char, std::string> directories_;
};

}  // namespace host
