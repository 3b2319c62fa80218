#include "console/dbase/records.h"

#include <algorithm>

#include "console/dbase/window.h"

namespace dbase {

Status check_record_number(DbfHandle& handle, std::int64_t number, int failure_point) {
  const auto count = dbf_current_count(handle);
  if (!count) return count.status();
  return number >= 1 && number <= *count ? Status{} : Status{Code::out_of_range, failure_point};
}

Status bring_into_window(DbfHandle& handle, std::int64_t number, std::int64_t first,
                         WindowLoad& load) {
  Window& window = handle.window;
  if (window.holds(number) && window.state != WindowState::DBF_REMOVED) return {};
  if (const Status status = save_changes(handle); failed(status)) return status;
  window.state = WindowState::DBF_READ;
  const Status status = load(handle, first);
  return failed(status) || window.holds(number) ? status : Status{Code::fundamental, 403};
}

std::span<char> bytes_in_window(DbfHandle& handle, std::int64_t number) {
  const auto length = static_cast<std::size_t>(handle.header.record_length);
  const auto index = static_cast<std::size_t>(number - handle.window.first);
  return std::span(handle.window.buffer).subspan(index * length, length);
}

Result<Record> dbf_get_record(DbfHandle& handle, std::int64_t number, Direction direction) {
  if (const Status status = check_record_number(handle, number, 401); failed(status)) {
    return status;
  }
  const std::int64_t before = direction == Direction::forward ? 0 : records_per_window(handle) - 1;
  const std::int64_t first = std::max<std::int64_t>(number - before, 1);
  if (const Status status = bring_into_window(handle, number, first, read_window); failed(status)) {
    return status;
  }
  const std::span<char> bytes = bytes_in_window(handle, number);
  return Record{{bytes.begin() + 1, bytes.end()}, bytes.front() != active_flag};
}

Result<Record> dbf_read_record(DbfHandle& handle, std::int64_t number) {
  return dbf_get_record(handle, number, Direction::forward);
}

Status save_changes(DbfHandle& handle) {
  if (handle.window.state == WindowState::DBF_READ) return {};
  const Status status = dbf_flush_window(handle);
  if (!failed(status)) return {};
  dbf_free_buffer(handle);
  return {Code::write_failure, status.dbf_trace};
}

}  // namespace dbase
