#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/dbase/status.h"
#include "host/file.h"

/// Runs of bytes, at the file's current position.
namespace dbase {

std::optional<std::int64_t> dbf_tell(const host::File& file);

/// How many bytes were read, fewer than asked at the end of the file; none after a failure.
std::optional<std::int64_t> dbf_read_block(host::File& file, std::span<char> buffer);

/// True when all were written.
[[nodiscard]] bool dbf_write_block(host::File& file, std::string_view bytes);

/// `length` bytes at `start` are to move by `distance`, and the file is to be left at `end`. Both
/// places count from the file's position at the call.
struct Gap {
  std::int64_t start;
  std::int64_t end;
  std::int64_t length;
  std::int64_t distance;
};

/// Moves the bytes towards the end of the file.
Status dbf_open_gap(host::File& file, Gap gap);

/// Moves the bytes towards the start of the file, which keeps its size.
Status dbf_close_gap(host::File& file, Gap gap);

}  // namespace dbase
