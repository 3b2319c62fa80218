#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/dbase/header.h"
#include "console/dbase/status.h"
#include "host/file.h"

namespace dbase {

/// What the records in a window are to the file. Reading and writing records bring about only the
/// first two states; a flush serves them all.
enum class WindowState {
  DBF_READ,
  /// Changed in place.
  DBF_REWRITTEN,
  /// New, to follow the last record.
  DBF_APPENDED,
  /// New, to stand before the record whose number is the window's first.
  DBF_INSERTED,
  /// To leave the file.
  DBF_REMOVED,
};

/// A run of consecutive records in memory.
struct Window {
  WindowState state = WindowState::DBF_READ;
  std::int64_t first = 0;
  std::int64_t count = 0;
  /// Released after a failure; the handle can then only be closed.
  std::string buffer;
  /// Set by a caller that has put in a buffer of its own, which is then never replaced or released.
  bool buffer_supplied = false;

  bool holds(std::int64_t record) const { return record >= first && record < first + count; }
  void make_empty() { first = count = 0; }

  /// What a flush adds to the file's record count.
  std::int64_t growth() const;
};

/// The locks that a shared handle holds. That of the whole file excludes the other two.
struct Locks {
  bool whole_file = false;
  bool count = false;
  std::optional<Region> records;
  /// Another program may have changed the record count since it was read.
  bool count_stale = false;
};

/// A slot of the `Library`; it is free while it has no file.
struct DbfHandle {
  std::optional<host::File> file;
  bool shared = false;
  Header header;
  /// Set by every flush, so that the close stamps the header.
  bool header_changed = false;
  Window window;
  Locks locks;
};

Status dbf_check_handle(const DbfHandle& handle);

/// The records of the file as it will be once the window is flushed. A shared handle reads the
/// count from the file, unless it has done so since it locked the count.
Result<std::int64_t> dbf_current_count(DbfHandle& handle);
inline Result<std::int64_t> dbf_record_count(DbfHandle& handle) {
  return dbf_current_count(handle);
}

}  // namespace dbase
