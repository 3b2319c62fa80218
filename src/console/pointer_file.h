#pragma once

#include <string_view>

#include "host/disk.h"
#include "support/pointer_file.h"

namespace console {

inline constexpr std::string_view pointer_file_name = "BL.PTR";

using support::PointerFile;

/// The first line of the design's pointer file, which is all that the upload programs read of it.
inline PointerFile read_pointer_file(host::Disk& disk) {
  return support::read_pointer_file(disk, pointer_file_name, 1);
}

}  // namespace console
