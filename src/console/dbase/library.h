#pragma once

#include <array>
#include <string_view>

#include "console/dbase/handle.h"
#include "host/disk.h"

namespace dbase {

/// The last two have a window of one record.
enum class OpenMode {
  exclusive = 0,
  shared = 1,
  exclusive_by_record = 0x80,
  shared_by_record = 0x81,
};

/// The failure point of a `dbf_open` that the disk refused, as it does while another program has
/// the file.
inline constexpr int open_failure_point = 203;

/// The dBASE III files that a program has open. Those still open at its end lose their changes.
class Library {
 public:
  explicit Library(host::Disk& disk) : disk_(disk) {}

  /// Opens for reading and writing.
  Result<DbfHandle*> dbf_open(std::string_view name, OpenMode mode);

 private:
  host::Disk& disk_;
  std::array<DbfHandle, 10> dbf_handles_;
};

/// Saves the changes and, if there ever were any, today's date. It frees the handle even after a
/// failure, unless that is only a refused lock: then the close can be tried again.
Status dbf_close(DbfHandle& handle);

}  // namespace dbase
