#include "console/dbase/handle.h"

namespace dbase {

std::int64_t Window::growth() const {
  using enum WindowState;
  if (state == DBF_APPENDED || state == DBF_INSERTED) return count;
  return state == DBF_REMOVED ? -count : 0;
}

Status dbf_check_handle(const DbfHandle& handle) {
  return handle.file ? Status{} : Status{Code::fundamental, 390};
}

Result<std::int64_t> dbf_current_count(DbfHandle& handle) {
  if (const Status status = dbf_check_handle(handle); failed(status)) return status;
  if (handle.locks.count_stale) {
    if (failed(handle.file->seek(count_bytes.offset))) return Status{Code::fundamental, 1001};
    const auto bytes = handle.file->read(count_bytes.length);
    if (!bytes || std::ssize(*bytes) < count_bytes.length) return Status{Code::fundamental, 1002};
    handle.header.record_count = dbf_get_long(*bytes);
    handle.locks.count_stale = !handle.locks.count;
  }
  return handle.header.record_count + handle.window.growth();
}

}  // namespace dbase
