#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/disk.h"

namespace outside {

struct Picture {
  std::string path;
  /// "top level" or "level 1.2" in a hierarchy, and else empty.
  std::string place;
  /// What names it on PLOTPREP's command line.
  std::vector<std::string> words;
};

/// Where a type's pictures lie, such as "NAME.LDS" or "NAME\NAME.DFD", one for each type that the
/// program directory has icon definitions for.
std::vector<std::string> picture_kinds(host::Disk& disk, std::string_view program_directory);

/// The design's pictures, of every type that the program directory has icon definitions for: those
/// in the design directory, then the levels of each hierarchy, then those in directories of their
/// own. The definitions say which of these a type has.
std::vector<Picture> find_pictures(host::Disk& disk, std::string_view program_directory);

/// The host file or device that the PO line of PARAMS.DAT sends plots to; empty if there is none.
std::string plotter_path(host::Disk& disk, std::string_view program_directory);

}  // namespace outside
