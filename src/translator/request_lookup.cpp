/*
 * Scans a request file for a REQUEST_ID and derives from the match whether to replace; every
 * doubtful outcome leads to yes.
 */
#include "translator/request_lookup.h"

#include "console/request_file.h"
#include "host/strings.h"

namespace translator {

std::optional<RequestMatches> find_request(console::Console& console, std::string_view base_name,
                                           std::string_view key) {
  constexpr std::size_t data_handed_back = 122;
  // The comparison tests only how an id begins, so a shorter key could match several ids. Here it
  // matches none, and the count stays 0.
  const bool whole_id = key.size() == console::request_id_size;
  RequestMatches matches;
  const auto note = [&](dbase::DbfHandle& /*file*/, std::int64_t number,
                        const dbase::Record& record) {
    if (whole_id && !record.deleted && console::request_id_begins_with(record, key)) {
      // A later match overwrites the record and number of an earlier one, while the count goes up.
      matches = {matches.count + 1, record.data.substr(0, data_handed_back), number};
    }
    return dbase::Status{};
  };
  const std::string file_name = std::string(base_name) + ".DBF";
  if (!console::scan_requests(console, file_name, dbase::OpenMode::exclusive, note)) {
    return std::nullopt;
  }
  return matches;
}

bool request_replace_flag(console::Console& console, std::string_view base_name) {
  const auto pending = find_request(console, base_name, console::pending_request_id);
  if (!pending) return true;
  // Only here can the answer be no: exactly one match, whose flag is not "T".
  if (pending->count == 1) {
    return host::slice(pending->record, console::replace_flag_position, 1) == "T";
  }
  console.warnings.show_warning(
      pending->count == 0 ? "WARNING: No record w/matching REQUEST ID found.  Will DELETE TARGET!"
                          : "WARNING: Multiple matches of REQUEST ID found.  Will DELETE TARGET!");
  return true;
}

}  // namespace translator
