#pragma once

#include <string_view>

#include "console/console.h"
#include "host/writable_name.h"

namespace console {

/// The files of the design directory that XFERDRV and MERIDOC both know by name. MERIDOC's own
/// work files (the sorted and the formatted translation) are known only to MERIDOC.
namespace work_file {
/// Line 1 names the upload's target.
inline constexpr std::string_view target_name = "OUTPUT.XMT";
/// Its presence asks for MORBIT and TRELLISK, which make the input data.
inline constexpr std::string_view design_statements = "VEP.XMT";
inline constexpr std::string_view input_data = "HALVORNE.001";
inline constexpr std::string_view translation = "TRANS.XMT";
inline constexpr std::string_view dictionary = "!!MODULE.KUR";
inline constexpr std::string_view module_list = "SCHEMA.XMT";
inline constexpr std::string_view file_list = "INPUT.XMT";
/// While it exists, no work file is deleted.
inline constexpr std::string_view keep_marker = "DEBUG.XMT";
/// XFERDRV's journal while MERIDOC may have used up the sources of an upload not stored yet.
inline constexpr std::string_view store_journal = "STORE.XMT";
/// MERIDOC's journal while it deletes the sources of an upload file that has its name.
inline constexpr std::string_view source_journal = "BUILT.XMT";
}  // namespace work_file

/// The translator's control file, in the program directory.
inline constexpr std::string_view control_file_name = "VEPDIF.CTL";

/// Deletes the file; one that is not there passes. A failure goes to the error handler and stops
/// nothing.
void remove_if_present(Console& console, const host::WritableName& name);

/// Deletes work files, unless DEBUG.XMT was there when it was made. A failure goes to the error
/// handler and stops nothing.
class WorkFiles {
 public:
  explicit WorkFiles(Console& console)
      : console_(console), keep_(console.disk.file_exists(work_file::keep_marker)) {}

  void discard(const host::WritableName& name);
  void discard_if_present(const host::WritableName& name);

  bool keeps() const { return keep_; }

 private:
  Console& console_;
  bool keep_;
};

}  // namespace console
