#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "console/dbase/handle.h"

/// Records by their numbers, from 1. A change reaches the file when the window moves on, and at
/// the close. The routines that change records are in writing.h, a library of their own.
namespace dbase {

struct Record {
  /// The fields, without the deletion flag.
  std::string data;
  bool deleted;
};

/// Whether a window that must be loaded starts or ends with the record asked for.
enum class Direction { backward, forward };

Result<Record> dbf_get_record(DbfHandle& handle, std::int64_t number, Direction direction);
Result<Record> dbf_read_record(DbfHandle& handle, std::int64_t number);

/// Flushes the window if it has changed. Any failure of that is a `write_failure`.
Status save_changes(DbfHandle& handle);

/// An `out_of_range` at the failure point unless the record is in the file.
Status check_record_number(DbfHandle& handle, std::int64_t number, int failure_point);

/// Makes sure that the window holds the record. If it does not, the changes are saved and `load`
/// reads the window from `first`.
using WindowLoad = Status(DbfHandle& handle, std::int64_t first);
Status bring_into_window(DbfHandle& handle, std::int64_t number, std::int64_t first,
                         WindowLoad& load);

/// The record in the window, its deletion flag first.
std::span<char> bytes_in_window(DbfHandle& handle, std::int64_t number);

}  // namespace dbase
