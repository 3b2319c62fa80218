/*
 * Changes records in the window only; the file gets them at a later flush. Writing, deleting and
 * recalling share one path: check the number, bring the record into the window, change its bytes,
 * and mark the window.
 */
#include "console/dbase/writing.h"

#include <span>
#include <string>

#include "console/dbase/records.h"
#include "console/dbase/window.h"
#include "host/strings.h"

namespace dbase {

Status dbf_write_record(DbfHandle& handle, std::int64_t number, std::string_view data,
                        WriteMode mode) {
  if (const Status status = check_record_number(handle, number, 702); failed(status)) {
    return status;
  }
  Window& window = handle.window;
  // Chosen before the load, which may save and empty the window.
  const int load_failure_point = window.state == WindowState::DBF_REMOVED ? 704 : 703;
  if (const Status status = bring_into_window(handle, number, number, dbf_load_window);
      failed(status)) {
    return status.code == Code::fundamental ? Status{status.code, load_failure_point} : status;
  }

  const std::span<char> bytes = bytes_in_window(handle, number);
  if (mode == WriteMode::fields) {
    // For a record of 10 bytes, "ABC" becomes the flag, the three letters and six blanks; the copy
    // cuts longer data.
    host::pad_right(active_flag + std::string(data), bytes.size()).copy(bytes.data(), bytes.size());
  } else {
    data.copy(bytes.data(), 1);
  }
  // An appended or inserted window keeps its state, or the flush would write over existing records
  // instead of adding new ones.
  if (window.state == WindowState::DBF_READ) window.state = WindowState::DBF_REWRITTEN;
  return {};
}

Status dbf_delete_record(DbfHandle& handle, std::int64_t number) {
  return dbf_write_record(handle, number, {&deleted_flag, 1}, WriteMode::flag);
}

Status dbf_recall_record(DbfHandle& handle, std::int64_t number) {
  return dbf_write_record(handle, number, {&active_flag, 1}, WriteMode::flag);
}

Status dbf_load_window(DbfHandle& handle, std::int64_t first) { return read_window(handle, first); }

}  // namespace dbase
