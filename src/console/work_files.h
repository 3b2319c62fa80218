#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "host/write_guard.h"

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

/// Deletes work files, unless DEBUG.XMT was there when it was made. A failure goes to the error
/// handler and stops nothing.
class WorkFiles {
 public:
  explicit WorkFiles(Console& console)
      : console_(console), keep_(console.disk.file_exists(work_file::keep_marker)) {}

  void discard(std::string_view name);
  void discard_if_present(std::string_view name);

  bool keeps() const { return keep_; }

 private:
  Console& console_;
  bool keep_;
};

/// Whether two paths lead to the same place, through links too; it need not exist yet.
bool same_file(const host::Disk& disk, std::string_view a, std::string_view b);

/// The name of a file of the design directory by itself, so that it keeps its meaning when the
/// design is moved or copied; any other path as it is.
std::string design_relative(const host::Disk& disk, std::string_view path);

/// Whether the name is a file's name by itself, with no drive or directory.
bool is_plain_name(std::string_view name);

/// Whether the name is that of a file right in the design directory, by itself and not through a
/// link that leads elsewhere.
bool is_own_file(const host::Disk& disk, std::string_view name);

/// The design's and the installation's files, the installation being where the pointer file says.
host::WriteGuard design_guard(host::Disk& disk);

/// What an upload may never be written over: the design's files, the installation's, the chain's
/// work files and journals but the translation, and the files that the build reads, those that
/// INPUT.XMT lists and the modules that SCHEMA.XMT names among them. The control file's models
/// count when the pointer file can be read.
host::WriteGuard upload_guard(host::Disk& disk, std::string_view control_file);

}  // namespace console
