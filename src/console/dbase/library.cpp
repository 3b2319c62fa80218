#include "console/dbase/library.h"

#include <algorithm>

#include "console/dbase/blocks.h"
#include "console/dbase/locks.h"
#include "console/dbase/records.h"
#include "console/dbase/window.h"

namespace dbase {
namespace {

/// Reads the header of a file just opened and gives the handle its window.
Status prepare(DbfHandle& handle, bool by_record) {
  if (handle.shared) {
    if (const Status status = dbf_lock_header(handle, dbf_lock_mode); failed(status)) return status;
  }
  const auto header = read_header(*handle.file);
  if (!header) return header.status();
  handle.header = *header;
  const std::int64_t size =
      by_record ? header->record_length + 1 : dbf_buffer_size(header->record_length);
  if (const Status status = dbf_alloc_buffer(size, handle); failed(status)) return status;
  return handle.shared ? dbf_lock_header(handle, LockMode::release) : Status{};
}

/// A shared handle leaves the count alone, since others may have added records.
Status stamp_header(DbfHandle& handle) {
  if (failed(handle.file->seek(date_bytes.offset))) return {Code::fundamental, 301};
  if (handle.shared && !handle.locks.whole_file) {
    const Status status = dbf_lock_bytes(*handle.file, dbf_lock_mode, date_bytes);
    if (failed(status)) return {status.code, 302};
  }
  std::string bytes = encode_date(dbf_stamp_date());
  if (!handle.shared) bytes += dbf_put_long(handle.header.record_count);
  return dbf_write_block(*handle.file, bytes) ? Status{} : Status{Code::write_failure, 303};
}

}  // namespace

Result<DbfHandle*> Library::dbf_open(std::string_view name, OpenMode mode) {
  using enum OpenMode;
  const bool is_shared = mode == shared || mode == shared_by_record;
  const bool by_record = mode == exclusive_by_record || mode == shared_by_record;
  if (mode != exclusive && !is_shared && !by_record) return Status{Code::fundamental, 201};
  auto* const slot =
      std::ranges::find_if(dbf_handles_, [](const DbfHandle& handle) { return !handle.file; });
  if (slot == dbf_handles_.end()) return Status{Code::fundamental, 202};

  // Opened to be changed. The programs name no dBASE file but their request file, by its own name.
  auto file = disk_.open(host::WritableName::own(name), host::Access::read_write,
                         is_shared ? host::Sharing::deny_none : host::Sharing::exclusive);
  if (!file) return Status{Code::fundamental, open_failure_point};
  DbfHandle handle;
  handle.file = std::move(*file);
  handle.shared = is_shared;
  if (Status status = prepare(handle, by_record); failed(status)) {
    // At the open, only the failure point tells a lack of memory from other fundamental failures.
    if (status.code == Code::out_of_memory) status.code = Code::fundamental;
    return status;
  }
  *slot = std::move(handle);
  return slot;
}

Status dbf_close(DbfHandle& handle) {
  if (const Status status = dbf_check_handle(handle); failed(status)) return status;
  Status outcome = save_changes(handle);
  const Status stamping = handle.header_changed ? stamp_header(handle) : Status{};
  const bool refused = stamping.code == Code::lock_refused;
  // After a failed save, a second try would pass the lost changes off as a success.
  if (refused && !failed(outcome)) return stamping;
  if (!refused && failed(stamping)) outcome = stamping;

  dbf_free_buffer(handle);
  dbf_free_fields(handle.header);
  // Closing the file releases all of its locks.
  if (failed(handle.file->close()) && !failed(outcome)) outcome = {Code::fundamental, 304};
  handle.file.reset();
  return outcome;
}

}  // namespace dbase
