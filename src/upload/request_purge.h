#pragma once

#include <string_view>

#include "console/console.h"
#include "host/machine.h"

namespace upload {

/// A `dbase_error` has been reported; the records marked before it stay marked.
enum class PurgeOutcome { marked, not_found, dbase_error };

/// Marks every record deleted whose REQUEST_ID begins with the key.
PurgeOutcome purge_request_records(console::Console& console, std::string_view file_name,
                                   std::string_view key);

/// REQPURGE [KEY]. Without a key it purges the pending request.
int reqpurge_main(host::Machine& machine, const host::Arguments& arguments);

}  // namespace upload
