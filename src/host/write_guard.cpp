/*
 * Decides whether a name may be written to, by comparing it with what was gathered beforehand. The
 * constructor and the two `protect` calls collect real paths, directories and file identities;
 * `check` then tests a name against them and hands out a `WritableName` only if nothing matches.
 * The tests by name come first and also cover files that do not exist yet. Those by identity and
 * by first bytes follow, for a file reached under a name that tells nothing.
 */
#include "host/write_guard.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "host/strings.h"

namespace host {
namespace {

constexpr std::string_view database_name = "DESIGN.DB";
/// The files that make a directory a design's. The database keeps its journals beside it under
/// these suffixes.
constexpr std::string_view design_files[] = {
    database_name, "DESIGN.DB-journal", "DESIGN.DB-wal", "DESIGN.DB-shm", "BL.PTR", "REQUEST.DBF"};
/// A picture type is defined by a file of this extension, and its pictures take its name as theirs.
constexpr std::string_view type_extension = ".GDF";
/// How a database file begins.
constexpr std::string_view database_header{"SQLite format 3\0", 16};

std::string parent_of(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

bool lies_under(const std::string& path, const std::string& directory) {
  // The extra 1 stands for the slash, so the directory itself does not count. The test for the
  // slash keeps "/work/design2/x" from passing as a file under "/work/design".
  return path.size() > directory.size() + 1 &&
         equal_ignoring_case(std::string_view(path).substr(0, directory.size()), directory) &&
         path[directory.size()] == '/';
}

}  // namespace

WriteGuard::WriteGuard(Disk& disk, std::string_view program_directory) : disk_(disk) {
  // These are bare names, so they mean the files of the directory that is current when the guard
  // is made.
  for (const std::string_view name : design_files) protect(name);
  design_directory_ = disk_.weakly_canonical_path(".");
  if (program_directory.empty()) return;
  protect_directory(program_directory);
  std::string pattern(program_directory);
  if (!pattern.ends_with('\\') && !pattern.ends_with('/')) pattern += '\\';
  if (const auto types = disk_.find(pattern + "*" + std::string(type_extension))) {
    for (const DirectoryEntry& type : *types) {
      // "LASER.GDF" has 9 characters, less 4 for the extension, which leaves "LASER" as the
      // extension of that type's pictures.
      picture_extensions_.push_back(type.name.substr(0, type.name.size() - type_extension.size()));
    }
  }
}

void WriteGuard::protect(std::string_view path) {
  if (std::string real = disk_.weakly_canonical_path(path); !real.empty()) {
    files_.push_back(std::move(real));
  }
  // The path guards the name and the identity guards the file, so each is recorded even where the
  // other cannot be had.
  know(path);
}

void WriteGuard::protect_directory(std::string_view path) {
  std::string real = disk_.weakly_canonical_path(path);
  if (real.empty()) return;
  // The identities are those of the files present now. A file added later is still covered by its
  // directory's name.
  if (const auto entries = disk_.find(real + "/*.*")) {
    for (const DirectoryEntry& entry : *entries) know(real + "/" + entry.name);
  }
  directories_.push_back(std::move(real));
}

void WriteGuard::know(std::string_view path) {
  if (const auto identity = disk_.identity(path)) identities_.push_back(*identity);
}

std::optional<WritableName> WriteGuard::check(std::string_view path) const {
  if (refuses(path)) return std::nullopt;
  return WritableName(path);
}

bool WriteGuard::refuses(std::string_view path) const {
  if (disk_.is_device(path)) return false;
  const std::string real = disk_.weakly_canonical_path(path);
  if (real.empty()) return false;
  // A link is judged both by where it lies and by where it leads.
  const std::string here = in_real_directory(path);
  // With a link in a protected directory that leads elsewhere, only `here` matches; with a link
  // elsewhere that leads into one, only `real` does.
  if (std::ranges::any_of(std::array{real, here},
                          [&](const std::string& name) { return is_protected(name); })) {
    return true;
  }
  const auto identity = disk_.identity(path);
  return identity &&
         (std::ranges::find(identities_, *identity) != identities_.end() || is_database(path));
}

bool WriteGuard::is_protected(const std::string& real) const {
  for (const std::string& file : files_) {
    if (equal_ignoring_case(real, file)) return true;
  }
  // Only the immediate parent is compared, so files in deeper directories are not covered by this
  // test.
  const std::string directory = parent_of(real);
  for (const std::string& protected_directory : directories_) {
    if (equal_ignoring_case(real, protected_directory) ||
        equal_ignoring_case(directory, protected_directory)) {
      return true;
    }
  }
  return is_design_file(real);
}

/// A file of the design kind in a directory that holds a design, or a picture anywhere below one.
bool WriteGuard::is_design_file(const std::string& real) const {
  const std::filesystem::path file(real);
  const std::string name = file.filename().string();
  if (std::ranges::any_of(
          design_files,
          [&](std::string_view design_file) { return equal_ignoring_case(name, design_file); }) &&
      holds_design(file.parent_path().string())) {
    return true;
  }
  const std::string extension = file.extension().string();
  // The extension comes with its dot: ".LASER" is compared as "LASER", and a lone "." counts as
  // none.
  if (extension.size() <= 1 || std::ranges::none_of(picture_extensions_, [&](const auto& picture) {
        return equal_ignoring_case(extension.substr(1), picture);
      })) {
    return false;
  }
  // Pictures here are protected even while the current directory holds no database.
  if (!design_directory_.empty() && lies_under(real, design_directory_)) return true;
  // For "/a/b/c.LASER" this asks "/a/b" and then "/a"; any ancestor with a database settles it.
  for (std::filesystem::path directory = file.parent_path();
       directory.has_relative_path() && directory != directory.parent_path();
       directory = directory.parent_path()) {
    if (holds_design(directory.string())) return true;
  }
  return false;
}

bool WriteGuard::holds_design(const std::string& directory) const {
  return disk_.file_exists(directory + "/" + std::string(database_name));
}

bool WriteGuard::is_database(std::string_view path) const {
  auto file = disk_.open(path);
  if (!file) return false;
  // Sixteen bytes, the closing zero among them; a shorter file cannot match.
  const auto start = file->read(database_header.size());
  return start && *start == database_header;
}

std::string WriteGuard::in_real_directory(std::string_view path) const {
  const auto host_path = disk_.host_path(path);
  if (!host_path) return {};
  const std::filesystem::path whole(*host_path);
  // Only the parent is resolved and the last part is put back as given, so a link keeps its own
  // name here.
  const std::string directory = disk_.weakly_canonical_path(whole.parent_path().string());
  return directory.empty() ? *host_path
                           : (std::filesystem::path(directory) / whole.filename()).string();
}

}  // namespace host
