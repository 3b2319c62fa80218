#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

bool is_directory(const std::string& host_path);
bool is_regular_file(const std::string& host_path);

/// The names in a host directory, in byte order and without "." and ".."; none if it is unreadable.
std::vector<std::string> names_in(const std::string& host_directory);

bool has_wildcards(std::string_view name);

/// DOS matching: name and extension each by itself, without regard to case. '*' stands for all the
/// rest of its part, '?' for one character or for none at the part's end.
bool matches_pattern(std::string_view name, std::string_view pattern);

}  // namespace host
