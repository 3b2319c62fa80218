#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/disk.h"

namespace console {

/// An upload file ends with this marker, a blank and its count of lines in seven digits, without a
/// line end. Nothing else in it starts a line with the marker, so a file that ends so is whole.
inline constexpr std::string_view upload_end_marker = "/EOD";

/// The line that ends an upload file of that many lines, itself included.
std::string upload_end_line(std::int64_t lines);

/// Whether the file holds a whole upload: one that ends with its end line.
bool is_complete_upload(host::Disk& disk, std::string_view name);

}  // namespace console
