/*
 * Words a failure of the dBASE library and shows it on the status line with the file's name.
 */
#include "console/dbase_errors.h"

#include <string>

namespace console {
namespace {

std::string text_of(dbase::Code code) {
  using enum dbase::Code;
  switch (code) {
    case fundamental:
      return "Coud not use due to fundamental error:";
    case not_dbase:
      return "File not valid DBF file";
    case out_of_range:
      return "Record number out of range";
    case write_failure:
      return "Disk write failure";
    case unrecognised:
      return "Not recognized as dBASE file";
    case bad_index:
      return "dBASE index structure wrong; more ndx recs than dbf recs";
    case out_of_memory:
      return "Memory allocation error:";
    case lock_refused:
      return "Record or file is locked";
    // Codes without a text of their own are shown by number, so `already_locked` reads "Major
    // dbase error: 21". A new code lands here until it gets a case.
    default:
      return "Major dbase error: " + std::to_string(static_cast<int>(code));
  }
}

}  // namespace

void report_dbase_error(StatusLine& status, dbase::Code code, std::string_view file_name) {
  status.show(text_of(code), file_name);
}

}  // namespace console
