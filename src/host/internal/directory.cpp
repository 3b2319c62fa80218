/*
 * Answers questions about host directories and matches names against DOS wildcards. Host errors
 * never throw: they make a test false or a listing short. matches_pattern splits name and pattern
 * at the last dot and compares the halves separately, ignoring case.
 */
#include "host/internal/directory.h"

#include <algorithm>
#include <filesystem>

#include "host/strings.h"

namespace host {
namespace {

bool matches_part(std::string_view part, std::string_view pattern) {
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    // Whatever follows the star is ignored, so "A*B" matches "AXYZ".
    if (pattern[at] == '*') return true;
    if (pattern[at] == '?') continue;
    if (at >= part.size() || to_upper(part[at]) != to_upper(pattern[at])) return false;
  }
  return part.size() <= pattern.size();
}

std::string_view stem(std::string_view name) { return name.substr(0, name.rfind('.')); }
std::string_view extension(std::string_view name) { return slice(name, stem(name).size() + 1); }

}  // namespace

bool is_directory(const std::string& host_path) {
  std::error_code ignored;
  return std::filesystem::is_directory(host_path, ignored);
}

bool is_regular_file(const std::string& host_path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(host_path, ignored);
}

std::vector<std::string> names_in(const std::string& host_directory) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(host_directory, error), end;
       !error && entry != end; entry.increment(error)) {
    names.push_back(entry->path().filename());
  }
  // The host lists entries in no particular order.
  std::ranges::sort(names);
  return names;
}

bool has_wildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool matches_pattern(std::string_view name, std::string_view pattern) {
  // "*.*" matches "README", but "*" does not match "A.TXT", as its extension is empty.
  return matches_part(stem(name), stem(pattern)) &&
         matches_part(extension(name), extension(pattern));
}

}  // namespace host
