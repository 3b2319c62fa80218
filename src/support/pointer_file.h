#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/disk.h"

namespace support {

/// A design's pointer file: the program directory, a line that no program interprets, and the
/// listing title. Lines that the file lacks are empty.
struct PointerFile {
  enum class Failure { none, opening, reading, closing };

  /// An empty file is a failure of `reading` without an `error`.
  Failure failure = Failure::none;
  host::DosError error = host::DosError::none;
  /// As the file has it, to be written back so.
  std::string first_line{};
  /// The first line without the blanks at its end, which no directory's name has. Known also
  /// after a failure of `closing`.
  std::string program_directory{};
  std::string second_line{};
  std::string listing_title{};

  /// The path of a file of the program directory.
  std::string path_of(std::string_view file_name) const;

  /// Why the file could not be opened or read; an empty file, or one that could not be closed,
  /// has none.
  host::DosError reading_error() const {
    return failure == Failure::opening || failure == Failure::reading ? error
                                                                      : host::DosError::none;
  }
};

/// Reads as many of the three lines as are wanted, and shows nothing.
PointerFile read_pointer_file(host::Disk& disk, std::string_view path, std::size_t lines = 3);

}  // namespace support
