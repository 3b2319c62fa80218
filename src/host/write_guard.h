#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/disk.h"
#include "host/writable_name.h"

namespace host {

/// The files that a run leaves alone, whatever name it is given to write, replace or delete: the
/// files that it reads, and those that a design and the installation need. A file is known by its
/// name, compared as the disk finds it (in any case, by any path, through links, and whether or not
/// it exists yet), and by what it is, so that a hard link of it is refused too. A DOS device name
/// is no file and is never refused.
class WriteGuard {
 public:
  /// The design in the current directory and the installation in the program directory: every
  /// file of the program directory, the design database with its journals, the pointer file, the
  /// request file, and the pictures of every type that the program directory defines. The same
  /// files of every other directory that holds a design database, and any file that is a database
  /// by its first bytes. Without a program directory, no installation and no pictures.
  WriteGuard(Disk& disk, std::string_view program_directory);

  void protect(std::string_view path);

  /// Every file of the directory, and the directory itself.
  void protect_directory(std::string_view path);

  /// The name, for the disk to write, replace or delete under; none where it leads to a protected
  /// file.
  [[nodiscard]] std::optional<WritableName> check(std::string_view path) const;

 private:
  /// Whether the name leads to a protected file.
  bool refuses(std::string_view path) const;
  /// The host path through the links that lead to its directory, but not through its own.
  std::string in_real_directory(std::string_view path) const;
  bool is_protected(const std::string& real) const;
  bool is_design_file(const std::string& real) const;
  bool holds_design(const std::string& directory) const;
  bool is_database(std::string_view path) const;
  void know(std::string_view path);

  Disk& disk_;
  std::vector<std::string> files_;
  std::vector<std::string> directories_;
  std::vector<FileIdentity> identities_;
  /// Under the design directory, at any depth.
  std::string design_directory_;
  std::vector<std::string> picture_extensions_;
};

}  // namespace host
