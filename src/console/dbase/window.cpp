/*
 * Moves runs of records between a dBASE file and the buffer in its handle. A read fills the buffer
 * and notes the first record and how many came; the window's state then decides what the flush
 * does: rewrite in place, append, or shift the rest of the file to open or close a gap. The
 * header's record count keeps its old value until the records are written, since the offsets are
 * worked out from it.
 */
#include "console/dbase/window.h"

#include <algorithm>
#include <bit>

#include "console/dbase/blocks.h"
#include "console/dbase/memory.h"

namespace dbase {
namespace {

Status abandon_window(DbfHandle& handle, Status failure) {
  dbf_free_buffer(handle);
  return failure;
}

Status seek(DbfHandle& handle, std::int64_t offset, int failure_point) {
  return failed(handle.file->seek(offset)) ? Status{Code::fundamental, failure_point} : Status{};
}

/// The records from `first` on and the end-of-file byte, which are to move by the window's size.
Gap tail_from(const DbfHandle& handle, std::int64_t first) {
  // Offsets here count from the end of the header, where the caller has put the file position.
  // With 10 records and `first` 4, the tail is 7 records and the end-of-file byte.
  const Header& header = handle.header;
  const Region tail = header.records(first, header.record_count - first + 1);
  const std::int64_t start = tail.offset - header.header_length;
  return {start, start, tail.length + 1, handle.window.count * header.record_length};
}

Status write_window(DbfHandle& handle) {
  const Header& header = handle.header;
  const Window& window = handle.window;
  const Region place = header.records(window.first, window.count);
  // The buffer can be larger than the records it holds, so it is cut to them.
  std::string bytes = window.buffer.substr(0, static_cast<std::size_t>(place.length));
  Status status;
  switch (window.state) {
    case WindowState::DBF_READ:
      return {};
    case WindowState::DBF_REMOVED:
      status = seek(handle, header.header_length, 1204);
      if (failed(status)) return status;
      return dbf_close_gap(*handle.file, tail_from(handle, window.first + window.count));
    case WindowState::DBF_REWRITTEN:
      status = seek(handle, place.offset, 1203);
      break;
    case WindowState::DBF_APPENDED:
      // The new records start on the old end-of-file byte, so a new one has to follow them.
      status = seek(handle, header.records(header.record_count + 1, 0).offset, 1201);
      bytes += end_of_file_byte;
      break;
    case WindowState::DBF_INSERTED:
      status = seek(handle, header.header_length, 1202);
      // The block below is written without another seek, so opening the gap must leave the file
      // position at its start.
      if (!failed(status)) status = dbf_open_gap(*handle.file, tail_from(handle, window.first));
      break;
  }
  if (failed(status) || dbf_write_block(*handle.file, bytes)) return status;
  return {Code::write_failure, 1206};
}

Status write_count(DbfHandle& handle) {
  const Status status = seek(handle, count_bytes.offset, 1207);
  if (failed(status) || dbf_write_block(*handle.file, dbf_put_long(handle.header.record_count))) {
    return status;
  }
  return {Code::write_failure, 1208};
}

}  // namespace

std::int64_t dbf_buffer_size(std::int64_t record_length) {
  constexpr std::int64_t smallest = 512;
  constexpr std::int64_t largest = 16384;
  const auto rounded = std::bit_ceil(static_cast<std::uint64_t>(record_length));
  // A length of 100 rounds up to 128 and gives 1024 bytes; 20 gives 256, raised to 512; 5000 gives
  // 65536, cut to 16384.
  const std::int64_t usual = std::clamp(8 * static_cast<std::int64_t>(rounded), smallest, largest);
  return std::max(usual, record_length + 1);
}

Status dbf_alloc_buffer(std::int64_t size, DbfHandle& handle) {
  Window& window = handle.window;
  if (window.buffer_supplied) return {};
  if (!allocate(window.buffer, size)) return {Code::out_of_memory, 3301};
  window.make_empty();
  return {};
}

void dbf_free_buffer(DbfHandle& handle) {
  Window& window = handle.window;
  if (window.buffer_supplied) return;
  // Swapping with an empty string gives the memory back, which `clear` need not do.
  std::string().swap(window.buffer);
  window.make_empty();
}

std::int64_t records_per_window(const DbfHandle& handle) {
  return (std::ssize(handle.window.buffer) - 1) / handle.header.record_length;
}

Status read_window(DbfHandle& handle, std::int64_t first) {
  if (const Status status = dbf_check_handle(handle); failed(status)) return status;
  Window& window = handle.window;
  // Emptied first, so that after a failed read the window does not claim its old records.
  window.make_empty();
  const std::int64_t record_length = handle.header.record_length;
  const Region place = handle.header.records(first, std::ssize(window.buffer) / record_length);
  if (const Status status = seek(handle, place.offset, 402); failed(status)) {
    return abandon_window(handle, status);
  }
  const auto bytes_read =
      dbf_read_block(*handle.file, {window.buffer.data(), static_cast<std::size_t>(place.length)});
  if (!bytes_read) return abandon_window(handle, {Code::fundamental, 403});
  window.first = first;
  // Near the end of the file fewer bytes come. With a length of 100, 301 bytes are three records,
  // and the end-of-file byte is dropped.
  window.count = *bytes_read / record_length;
  return {};
}

Status dbf_flush_window(DbfHandle& handle) {
  if (const Status status = dbf_check_handle(handle); failed(status)) return status;
  if (handle.window.count == 0) return {};
  if (const Status status = write_window(handle); failed(status)) {
    return abandon_window(handle, status);
  }
  // Taken before the window is emptied, and added to the count only after the records are written.
  const std::int64_t growth = handle.window.growth();
  handle.header.record_count += growth;
  handle.header_changed = true;
  handle.window.make_empty();
  return growth == 0 ? Status{} : write_count(handle);
}

}  // namespace dbase
