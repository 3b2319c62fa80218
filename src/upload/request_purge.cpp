/*
 * Marks request records as deleted by key prefix. The scan hands each record to a callback, which
 * marks the matching ones and notes in a shared outcome that there was one. The command built on
 * it takes its key from the first argument or uses the pending request.
 */
#include "upload/request_purge.h"

#include <string>

#include "console/dbase/writing.h"
#include "console/request_file.h"

namespace upload {

PurgeOutcome purge_request_records(console::Console& console, std::string_view file_name,
                                   std::string_view key) {
  PurgeOutcome outcome = PurgeOutcome::not_found;
  const auto mark = [&](dbase::DbfHandle& file, std::int64_t number, const dbase::Record& record) {
    if (!console::request_id_begins_with(record, key)) return dbase::Status{};
    outcome = PurgeOutcome::marked;
    return dbase::dbf_delete_record(file, number);
  };
  const bool complete =
      console::scan_requests(console, file_name, dbase::OpenMode::exclusive_by_record, mark);
  // A scan that did not complete outranks any marks already made.
  return complete ? outcome : PurgeOutcome::dbase_error;
}

int reqpurge_main(host::Machine& machine, const host::Arguments& arguments) {
  const std::string file_name = "REQUEST.DBF";
  // A longer argument is cut to the size of the field, since the key is compared with its
  // beginning.
  const std::string key = arguments.empty() ? std::string(console::pending_request_id)
                                            : arguments[0].substr(0, console::request_id_size);
  console::Console console(machine, console::StatusWait::buffered);
  if (purge_request_records(console, file_name, key) == PurgeOutcome::not_found) {
    console.status.status_message("No record with REQUEST_ID:" + key + " was found in " +
                                  file_name);
  }
  return 0;
}

}  // namespace upload
