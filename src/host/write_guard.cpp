#include "host/write_guard.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "host/strings.h"

namespace host {
namespace {

/// The design's own files. The database keeps its journals beside it under these suffixes.
constexpr std::string_view design_files[] = {
    "DESIGN.DB", "DESIGN.DB-journal", "DESIGN.DB-wal", "DESIGN.DB-shm", "BL.PTR", "REQUEST.DBF"};
/// A picture type is defined by a file of this extension, and its pictures take its name as theirs.
constexpr std::string_view type_extension = ".GDF";

std::string parent_of(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

bool lies_under(const std::string& path, const std::string& directory) {
  return path.size() > directory.size() + 1 &&
         equal_ignoring_case(std::string_view(path).substr(0, directory.size()), directory) &&
         path[directory.size()] == '/';
}

}  // namespace

WriteGuard::WriteGuard(Disk& disk, std::string_view program_directory) : disk_(disk) {
  for (const std::string_view name : design_files) protect(name);
  design_directory_ = disk_.real_path(".");
  if (program_directory.empty()) return;
  protect_directory(program_directory);
  std::string pattern(program_directory);
  if (!pattern.ends_with('\\') && !pattern.ends_with('/')) pattern += '\\';
  if (const auto types = disk_.find(pattern + "*" + std::string(type_extension))) {
    for (const DirectoryEntry& type : *types) {
      picture_extensions_.push_back(type.name.substr(0, type.name.size() - type_extension.size()));
    }
  }
}

void WriteGuard::protect(std::string_view path) {
  if (std::string real = disk_.real_path(path); !real.empty()) files_.push_back(std::move(real));
}

void WriteGuard::protect_directory(std::string_view path) {
  if (std::string real = disk_.real_path(path); !real.empty())
    directories_.push_back(std::move(real));
}

bool WriteGuard::refuses(std::string_view path) const {
  if (disk_.is_device(path)) return false;
  const std::string real = disk_.real_path(path);
  if (real.empty()) return false;
  // A link is judged both by where it lies and by where it leads.
  const std::string here = in_real_directory(path);
  return std::ranges::any_of(std::array{real, here},
                             [&](const std::string& name) { return is_protected(name); });
}

bool WriteGuard::is_protected(const std::string& real) const {
  for (const std::string& file : files_) {
    if (equal_ignoring_case(real, file)) return true;
  }
  const std::string directory = parent_of(real);
  for (const std::string& protected_directory : directories_) {
    if (equal_ignoring_case(real, protected_directory) ||
        equal_ignoring_case(directory, protected_directory)) {
      return true;
    }
  }
  if (!design_directory_.empty() && lies_under(real, design_directory_)) {
    const std::string extension = std::filesystem::path(real).extension().string();
    for (const std::string& picture : picture_extensions_) {
      if (extension.size() > 1 && equal_ignoring_case(extension.substr(1), picture)) return true;
    }
  }
  return false;
}

std::string WriteGuard::in_real_directory(std::string_view path) const {
  const auto host_path = disk_.host_path(path);
  if (!host_path) return {};
  const std::filesystem::path whole(*host_path);
  std::error_code error;
  const auto directory = std::filesystem::weakly_canonical(whole.parent_path(), error);
  return error ? *host_path : (directory / whole.filename()).string();
}

}  // namespace host
