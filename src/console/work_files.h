#pragma once

#include <string_view>

#include "console/console.h"

namespace console {

/// The files of the design directory that both XFERDRV and MERIDOC know by name.
namespace work_file {
inline constexpr std::string_view input_data = "HALVORNE.001";
inline constexpr std::string_view translation = "TRANS.XMT";
inline constexpr std::string_view dictionary = "!!MODULE.KUR";
inline constexpr std::string_view module_list = "SCHEMA.XMT";
inline constexpr std::string_view file_list = "INPUT.XMT";
}  // namespace work_file

/// The translator's control file, in the program directory.
inline constexpr std::string_view control_file_name = "VEPDIF.CTL";

/// Deletes work files, unless DEBUG.XMT was there when it was made. A failure goes to the error
/// handler and stops nothing.
class WorkFiles {
 public:
  explicit WorkFiles(Console& console)
      : console_(console), keep_(console.disk.file_exists("DEBUG.XMT")) {}

  void discard(std::string_view name);
  void discard_if_present(std::string_view name);

 private:
  Console& console_;
  bool keep_;
};

/// Whether two paths lead to the same place, through links too; it need not exist yet.
bool same_file(const host::Disk& disk, std::string_view a, std::string_view b);

}  // namespace console
