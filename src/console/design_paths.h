#pragma once

#include <string>
#include <string_view>

#include "host/disk.h"

namespace console {

/// Whether two paths lead to the same place, through links too; it need not exist yet.
bool same_file(const host::Disk& disk, std::string_view a, std::string_view b);

/// Whether the path, through its links, is that of a file right in the design directory; it need
/// not exist yet. Compared as the write guard compares, without regard to case.
bool lies_in_design_directory(const host::Disk& disk, std::string_view path);

/// The name of a file of the design directory by itself, so that it keeps its meaning when the
/// design is moved or copied; any other path as it is.
std::string design_relative(const host::Disk& disk, std::string_view path);

/// Whether the name is a file's name by itself, with no drive or directory.
bool is_plain_name(std::string_view name);

/// Whether the name is that of a file right in the design directory, by itself and not through a
/// link that leads elsewhere.
bool is_own_file(const host::Disk& disk, std::string_view name);

}  // namespace console
