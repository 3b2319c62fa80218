#pragma once

#include <cstdint>
#include <string_view>

#include "console/dbase/handle.h"

/// Changing records. Only a program that changes a file links these.
namespace dbase {

/// `fields` makes the record active and takes the data, cut or filled with blanks to fit. `flag`
/// takes the first character as the deletion flag and leaves the rest.
enum class WriteMode { fields, flag };

Status dbf_write_record(DbfHandle& handle, std::int64_t number, std::string_view data,
                        WriteMode mode);
Status dbf_delete_record(DbfHandle& handle, std::int64_t number);
Status dbf_recall_record(DbfHandle& handle, std::int64_t number);

/// Reads as many records from `first` on as fit. The window keeps its state.
Status dbf_load_window(DbfHandle& handle, std::int64_t first);

}  // namespace dbase
