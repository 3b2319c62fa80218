#pragma once

#include <cstdint>

#include "console/dbase/handle.h"

/// Region locks, by which programs that share a file keep out of each other's way. A refusal or a
/// conflict changes no lock.
namespace dbase {

enum class LockMode {
  release = 0,
  /// Tries again, without a pause, for as long as somebody holds the region.
  wait = 1,
  once = 2,
  /// Takes nothing: succeeds if somebody holds the region, and gives `region_free` if not.
  verify = 3,
};

/// The mode of the locks that the library takes for itself.
inline constexpr LockMode dbf_lock_mode = LockMode::once;

/// These three refuse a handle that is not shared. One range of records can be locked at a time.
/// Releasing the file or the records forgets what was read, as others may change it now.
Status dbf_lock_file(DbfHandle& handle, LockMode mode);
Status dbf_lock_record(DbfHandle& handle, std::int64_t first, std::int64_t count, LockMode mode);
Status dbf_lock_count(DbfHandle& handle, LockMode mode);

/// Their steps, for a handle that is known to be open and shared.
Status dbf_lock_header(DbfHandle& handle, LockMode mode);
Status dbf_lock_range(DbfHandle& handle, std::int64_t first, std::int64_t count, LockMode mode);
Status dbf_unlock_range(DbfHandle& handle);

/// Locks bytes without any handle's keeping track of them.
Status dbf_lock_bytes(host::File& file, LockMode mode, Region region);

/// The system's bare answer. For `verify`, `granted` means that the region was free.
enum class LockAnswer { granted = 0, refused = -1, invalid_mode = -2 };
LockAnswer lock_file_region(host::File& file, LockMode mode, Region region);

}  // namespace dbase
