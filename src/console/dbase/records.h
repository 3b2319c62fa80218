#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/dbase/handle.h"

/// Records by their numbers, from 1. A change reaches the file when the window moves on, and at
/// the close.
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

/// `fields` makes the record active and takes the data, cut or filled with blanks to fit. `flag`
/// takes the first character as the deletion flag and leaves the rest.
enum class WriteMode { fields, flag };

Status dbf_write_record(DbfHandle& handle, std::int64_t number, std::string_view data,
                        WriteMode mode);
Status dbf_delete_record(DbfHandle& handle, std::int64_t number);
Status dbf_recall_record(DbfHandle& handle, std::int64_t number);

/// Flushes the window if it has changed. Any failure of that is a `write_failure`.
Status save_changes(DbfHandle& handle);

}  // namespace dbase
