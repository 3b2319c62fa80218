#include "console/dbase/locks.h"

#include <limits>

namespace dbase {
namespace {

using enum LockMode;

constexpr Region whole_file{0, 0x7FFFFFFF};

bool takes(LockMode mode) { return mode == wait || mode == once; }
bool changes(LockMode mode) { return takes(mode) || mode == release; }

bool held_by_somebody(host::DosError error) {
  using enum host::DosError;
  return error == lock_violation || error == sharing_violation || error == access_denied;
}

bool is_range(std::int64_t first, std::int64_t count) {
  constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
  return first >= 1 && first <= most && count >= 0 && count <= most;
}

Status check_shared(const DbfHandle& handle, int failure_point) {
  if (const Status status = dbf_check_handle(handle); failed(status)) return status;
  return handle.shared ? Status{} : Status{Code::fundamental, failure_point};
}

void forget_records_read(Window& window) {
  if (window.state == WindowState::DBF_READ) window.make_empty();
}

}  // namespace

LockAnswer lock_file_region(host::File& file, LockMode mode, Region region) {
  if (!changes(mode) && mode != verify) return LockAnswer::invalid_mode;
  host::DosError error = host::DosError::none;
  if (mode != release) {
    do {
      error = file.lock(region.offset, region.length);
    } while (mode == wait && held_by_somebody(error));
  }
  if (!takes(mode) && !failed(error)) error = file.unlock(region.offset, region.length);
  return failed(error) ? LockAnswer::refused : LockAnswer::granted;
}

Status dbf_lock_bytes(host::File& file, LockMode mode, Region region) {
  const LockAnswer answer = lock_file_region(file, mode, region);
  if (answer == LockAnswer::invalid_mode) return {Code::fundamental, 8201};
  const bool granted = answer == LockAnswer::granted;
  if (mode == verify) return granted ? Status{Code::region_free, 8202} : Status{};
  return granted ? Status{} : Status{Code::lock_refused, 8203};
}

Status dbf_lock_header(DbfHandle& handle, LockMode mode) {
  Locks& locks = handle.locks;
  if (mode == release && !locks.count) return {Code::not_locked, 8161};
  if (changes(mode) && locks.whole_file) return {Code::file_locked, 8162};
  if (takes(mode) && locks.count) return {Code::already_locked, 8163};
  const Status status = dbf_lock_bytes(*handle.file, mode, count_bytes);
  if (failed(status) || mode == verify) return status;
  locks.count = takes(mode);
  locks.count_stale = true;
  return {};
}

Status dbf_lock_count(DbfHandle& handle, LockMode mode) {
  const Status status = check_shared(handle, 8151);
  return failed(status) ? status : dbf_lock_header(handle, mode);
}

Status dbf_lock_file(DbfHandle& handle, LockMode mode) {
  if (const Status status = check_shared(handle, 8051); failed(status)) return status;
  Locks& locks = handle.locks;
  if (changes(mode) && locks.count) return {Code::count_locked, 8053};
  if (changes(mode) && locks.records) return {Code::range_locked, 8054};
  if (takes(mode) && locks.whole_file) return {Code::already_locked, 8055};
  if (mode == release && !locks.whole_file) return {Code::not_locked, 8056};
  const Status status = dbf_lock_bytes(*handle.file, mode, whole_file);
  if (failed(status) || mode == verify) return status;
  locks.whole_file = takes(mode);
  locks.count_stale = true;
  if (mode == release) forget_records_read(handle.window);
  return {};
}

Status dbf_lock_record(DbfHandle& handle, std::int64_t first, std::int64_t count, LockMode mode) {
  if (const Status status = check_shared(handle, 8126); failed(status)) return status;
  if (takes(mode)) return dbf_lock_range(handle, first, count, mode);
  if (mode == verify) {
    if (!is_range(first, count)) return {Code::fundamental, 8128};
    return dbf_lock_bytes(*handle.file, mode, handle.header.records(first, count));
  }
  if (mode != release) return {Code::fundamental, 8129};
  const Status status = dbf_unlock_range(handle);
  if (!failed(status)) forget_records_read(handle.window);
  return status;
}

Status dbf_lock_range(DbfHandle& handle, std::int64_t first, std::int64_t count, LockMode mode) {
  if (handle.locks.whole_file) return {Code::file_locked, 8175};
  if (handle.locks.records) return {Code::already_locked, 8176};
  if (!is_range(first, count)) return {Code::fundamental, 8177};
  const Region range = handle.header.records(first, count);
  const Status status = dbf_lock_bytes(*handle.file, mode, range);
  if (!failed(status)) handle.locks.records = range;
  return status;
}

Status dbf_unlock_range(DbfHandle& handle) {
  if (handle.locks.whole_file) return {Code::file_locked, 8185};
  if (!handle.locks.records) return {Code::not_locked, 8186};
  const Status status = dbf_lock_bytes(*handle.file, release, *handle.locks.records);
  if (!failed(status)) handle.locks.records.reset();
  return status;
}

}  // namespace dbase
