#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace translator {

struct RequestMatches {
  std::int64_t count = 0;
  /// The first 122 characters and the number of the last match.
  std::string record;
  std::int64_t record_number = 0;
};

/// The requests of the file "base_name.DBF" whose REQUEST_ID, with all its blanks, is the key;
/// deleted ones do not count. None after a dBASE error, which has been reported.
std::optional<RequestMatches> find_request(console::Console& console, std::string_view base_name,
                                           std::string_view key);

/// Whether the pending request asks to replace what is on the mainframe. Where there is not exactly
/// one such request the answer is yes, after a warning or an error message.
bool request_replace_flag(console::Console& console, std::string_view base_name);

}  // namespace translator
