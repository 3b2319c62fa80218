#pragma once

#include <string>
#include <string_view>

#include "host/disk.h"

namespace console {

inline constexpr std::string_view pointer_file_name = "BL.PTR";

/// What came of reading the first line of the design's pointer file.
struct PointerFile {
  enum class Failure { none, opening, reading, closing };

  /// An empty file is a failure of `reading` without an `error`.
  Failure failure = Failure::none;
  host::DosError error = host::DosError::none;
  /// Known also after a failure of `closing`.
  std::string program_directory{};

  /// The path of a file of the program directory.
  std::string path_of(std::string_view file_name) const;
};

/// Reads the pointer file of the current directory and shows nothing.
PointerFile read_pointer_file(host::Disk& disk);

}  // namespace console
