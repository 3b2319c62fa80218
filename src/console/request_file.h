#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/dbase/library.h"
#include "console/dbase/records.h"

/// The request file. Its records are read by position, whatever their fields are called.
namespace console {

inline constexpr std::size_t request_id_position = 16;
inline constexpr std::size_t request_id_size = 32;
inline constexpr std::size_t replace_flag_position = 120;

/// The REQUEST_ID of the request that is waiting to be uploaded.
inline constexpr std::string_view pending_request_id = "                                ";
static_assert(pending_request_id.size() == request_id_size);

/// Whether the record's REQUEST_ID begins with the key. An empty key matches nothing, and neither
/// does a record that is too short for a REQUEST_ID.
bool request_id_begins_with(const dbase::Record& record, std::string_view key);

using RequestVisitor = std::function<dbase::Status(dbase::DbfHandle& file, std::int64_t number,
                                                   const dbase::Record& record)>;

/// Opens the file, visits its records in order, deleted ones too, and closes it. A failure, also a
/// visit's, is reported, ends the scan and gives false.
bool scan_requests(Console& console, std::string_view file_name, dbase::OpenMode mode,
                   const RequestVisitor& visit);

}  // namespace console
