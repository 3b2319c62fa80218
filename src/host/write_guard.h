#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/disk.h"

namespace host {

/// The files that a run leaves alone, whatever name it is given to write, replace or delete: the
/// files that it reads, and those that the design and the installation need. A name is compared as
/// the disk finds it: in any case, by any path, through links, and whether or not it exists yet. A
/// DOS device name is no file and is never refused.
class WriteGuard {
 public:
  /// The design in the current directory and the installation in the program directory: every
  /// file of the program directory, the design database with its journals, the pointer file, the
  /// request file, and the pictures of every type that the program directory defines. Without a
  /// program directory, only the design's own files.
  WriteGuard(Disk& disk, std::string_view program_directory);

  void protect(std::string_view path);

  /// Every file of the directory, and the directory itself.
  void protect_directory(std::string_view path);

  /// Whether the name leads to a protected file.
  [[nodiscard]] bool refuses(std::string_view path) const;

 private:
  /// The host path through the links that lead to its directory, but not through its own.
  std::string in_real_directory(std::string_view path) const;
  bool is_protected(const std::string& real) const;

  Disk& disk_;
  std::vector<std::string> files_;
  std::vector<std::string> directories_;
  /// Under the design directory, at any depth.
  std::string design_directory_;
  std::vector<std::string> picture_extensions_;
};

}  // namespace host
