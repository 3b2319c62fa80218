#include "console/dbase/records.h"

#include <algorithm>
#include <span>

#include "console/dbase/window.h"
#include "host/strings.h"

namespace dbase {
namespace {

Status check_number(DbfHandle& handle, std::int64_t number, int failure_point) {
  const auto count = dbf_current_count(handle);
  if (!count) return count.status();
  return number >= 1 && number <= *count ? Status{} : Status{Code::out_of_range, failure_point};
}

/// Makes sure that the window holds the record, moving it to `first` if it does not.
Status bring_into_window(DbfHandle& handle, std::int64_t number, std::int64_t first) {
  Window& window = handle.window;
  if (window.holds(number) && window.state != WindowState::DBF_REMOVED) return {};
  if (const Status status = save_changes(handle); failed(status)) return status;
  window.state = WindowState::DBF_READ;
  const Status status = dbf_load_window(handle, first);
  return failed(status) || window.holds(number) ? status : Status{Code::fundamental, 403};
}

std::span<char> bytes_in_window(DbfHandle& handle, std::int64_t number) {
  const auto length = static_cast<std::size_t>(handle.header.record_length);
  const auto index = static_cast<std::size_t>(number - handle.window.first);
  return std::span(handle.window.buffer).subspan(index * length, length);
}

}  // namespace

Result<Record> dbf_get_record(DbfHandle& handle, std::int64_t number, Direction direction) {
  if (const Status status = check_number(handle, number, 401); failed(status)) return status;
  const std::int64_t before = direction == Direction::forward ? 0 : records_per_window(handle) - 1;
  const std::int64_t first = std::max<std::int64_t>(number - before, 1);
  if (const Status status = bring_into_window(handle, number, first); failed(status)) return status;
  const std::span<char> bytes = bytes_in_window(handle, number);
  return Record{{bytes.begin() + 1, bytes.end()}, bytes.front() != active_flag};
}

Result<Record> dbf_read_record(DbfHandle& handle, std::int64_t number) {
  return dbf_get_record(handle, number, Direction::forward);
}

Status dbf_write_record(DbfHandle& handle, std::int64_t number, std::string_view data,
                        WriteMode mode) {
  if (const Status status = check_number(handle, number, 702); failed(status)) return status;
  Window& window = handle.window;
  const int load_failure_point = window.state == WindowState::DBF_REMOVED ? 704 : 703;
  if (const Status status = bring_into_window(handle, number, number); failed(status)) {
    return status.code == Code::fundamental ? Status{status.code, load_failure_point} : status;
  }

  const std::span<char> bytes = bytes_in_window(handle, number);
  if (mode == WriteMode::fields) {
    host::pad_right(active_flag + std::string(data), bytes.size()).copy(bytes.data(), bytes.size());
  } else {
    data.copy(bytes.data(), 1);
  }
  if (window.state == WindowState::DBF_READ) window.state = WindowState::DBF_REWRITTEN;
  return {};
}

Status dbf_delete_record(DbfHandle& handle, std::int64_t number) {
  return dbf_write_record(handle, number, {&deleted_flag, 1}, WriteMode::flag);
}

Status dbf_recall_record(DbfHandle& handle, std::int64_t number) {
  return dbf_write_record(handle, number, {&active_flag, 1}, WriteMode::flag);
}

Status save_changes(DbfHandle& handle) {
  if (handle.window.state == WindowState::DBF_READ) return {};
  const Status status = dbf_flush_window(handle);
  if (!failed(status)) return {};
  dbf_free_buffer(handle);
  return {Code::write_failure, status.dbf_trace};
}

}  // namespace dbase
