#include "console/dbase/blocks.h"

#include <algorithm>
#include <string>

#include "console/dbase/memory.h"

namespace dbase {
namespace {

constexpr std::int64_t piece_size = 8192;

struct FailurePoints {
  int memory, first_seek, read, seek_to_write, write, later_seek, last_seek;
};

Status move_bytes(host::File& file, Gap gap, std::int64_t shift, FailurePoints points) {
  std::string buffer;
  if (!allocate(buffer, piece_size)) return {Code::out_of_memory, points.memory};
  const auto origin = dbf_tell(file);
  if (!origin) return {Code::fundamental, points.first_seek};

  // The piece that leads the way goes first, so that no byte is overwritten before it is read.
  for (std::int64_t moved = 0; moved < gap.length; moved += piece_size) {
    const std::int64_t size = std::min(piece_size, gap.length - moved);
    const std::int64_t from = *origin + gap.start + (shift > 0 ? gap.length - moved - size : moved);
    if (failed(file.seek(from))) {
      return {Code::fundamental, moved == 0 ? points.first_seek : points.later_seek};
    }
    // The piece is short in a file that lacks its end-of-file byte.
    const auto count = dbf_read_block(file, {buffer.data(), static_cast<std::size_t>(size)});
    if (!count) return {Code::fundamental, points.read};
    const std::string_view piece(buffer.data(), static_cast<std::size_t>(*count));
    if (failed(file.seek(from + shift))) return {Code::fundamental, points.seek_to_write};
    if (!dbf_write_block(file, piece)) return {Code::write_failure, points.write};
  }
  if (failed(file.seek(*origin + gap.end))) return {Code::fundamental, points.last_seek};
  return {};
}

}  // namespace

std::optional<std::int64_t> dbf_tell(const host::File& file) {
  const auto position = file.position();
  return position ? std::optional(*position) : std::nullopt;
}

std::optional<std::int64_t> dbf_read_block(host::File& file, std::span<char> buffer) {
  const auto count = file.read(buffer);
  return count ? std::optional(static_cast<std::int64_t>(*count)) : std::nullopt;
}

bool dbf_write_block(host::File& file, std::string_view bytes) {
  return !failed(file.write(bytes).error);
}

Status dbf_open_gap(host::File& file, Gap gap) {
  return move_bytes(file, gap, gap.distance, {1210, 1211, 1212, 1213, 1214, 1215, 1216});
}

Status dbf_close_gap(host::File& file, Gap gap) {
  return move_bytes(file, gap, -gap.distance, {1220, 1221, 1222, 1223, 1224, 1225, 1226});
}

}  // namespace dbase
