#include "console/request_file.h"

#include <chrono>
#include <optional>

#include "console/dbase_errors.h"
#include "host/holds.h"
#include "host/strings.h"

namespace console {
namespace {

dbase::Status visit_records(dbase::DbfHandle& file, const RequestVisitor& visit) {
  const auto count = dbase::dbf_record_count(file);
  if (!count) return count.status();
  for (std::int64_t number = 1; number <= *count; ++number) {
    const auto record = dbase::dbf_read_record(file, number);
    const dbase::Status status = record ? visit(file, number, *record) : record.status();
    if (failed(status)) return status;
  }
  return {};
}

/// Another upload program holds the file only for one scan. Why the disk refused the open shows
/// only in a second open of the same kind, by which time the other may have let go: then the open
/// is tried again. The wait ends with an open that succeeds, or that fails for another reason.
dbase::Result<dbase::DbfHandle*> open_when_free(Console& console, dbase::Library& library,
                                                std::string_view file_name, dbase::OpenMode mode) {
  using namespace std::chrono_literals;
  std::optional<dbase::Result<dbase::DbfHandle*>> file;
  host::wait_until(console.machine, {.interval = 100ms, .limit = 3s}, [&] {
    file = library.dbf_open(file_name, mode);
    if (*file || file->status().dbf_trace != dbase::open_failure_point) return true;
    const auto probe = console.disk.open(host::WritableName::own(file_name),
                                         host::Access::read_write, host::Sharing::exclusive);
    return !probe && probe.error() != host::DosError::sharing_violation;
  });
  return *file;
}

}  // namespace

bool request_id_begins_with(const dbase::Record& record, std::string_view key) {
  const std::string_view id = host::slice(record.data, request_id_position, request_id_size);
  return !key.empty() && id.size() == request_id_size && id.starts_with(key);
}

bool scan_requests(Console& console, std::string_view file_name, dbase::OpenMode mode,
                   const RequestVisitor& visit) {
  const auto succeeded = [&](dbase::Status status) {
    if (failed(status)) report_dbase_error(console.status, status.code, file_name);
    return !failed(status);
  };
  dbase::Library library(console.disk);
  const auto file = open_when_free(console, library, file_name, mode);
  if (!succeeded(file.status())) return false;
  const bool visited_all = succeeded(visit_records(**file, visit));
  return succeeded(dbase::dbf_close(**file)) && visited_all;
}

}  // namespace console
