#pragma once

#include <cstdint>

#include "console/dbase/handle.h"

/// Moving records between a handle's window and its file.
namespace dbase {

/// The size of a full window's buffer: some eight records, and never less than one.
std::int64_t dbf_buffer_size(std::int64_t record_length);

/// Both leave a buffer alone that the caller supplied.
Status dbf_alloc_buffer(std::int64_t size, DbfHandle& handle);
void dbf_free_buffer(DbfHandle& handle);

/// One byte of the buffer is set aside for the end-of-file byte.
std::int64_t records_per_window(const DbfHandle& handle);

/// Reads as many records from `first` on as fit. The window keeps its state.
Status read_window(DbfHandle& handle, std::int64_t first);

/// Does to the file what the window's state says, and empties the window.
Status dbf_flush_window(DbfHandle& handle);

}  // namespace dbase
