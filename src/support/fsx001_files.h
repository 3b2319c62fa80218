#pragma once

#include <string_view>

#include "support/dos_services.h"
#include "support/fmx000_forms.h"

namespace support {

/// File operations for a program with a form. Those that change something say on the message row
/// that they are at work.
class Files {
 public:
  /// FS_CANWRITE's answer when what it wrote did not come back.
  static constexpr int not_read_back = 1103;

  Files(host::Disk& disk, Dos& dos, Forms& forms) : disk_(disk), dos_(dos), forms_(forms) {}

  /// 0, a DOS error number or `short_write`. After a failure the target is as it was.
  [[nodiscard]] int FS_COPYFILE(std::string_view from, const host::WritableName& to,
                                CopyDate date = CopyDate::of_source);
  host::DosError FS_DELETE(const host::WritableName& path);
  host::DosError FS_MKDIR(std::string_view path);
  host::DosError FS_RMDIR(std::string_view path);

  /// 0 when a file matches the path; otherwise the code of the path, the drive or the search.
  [[nodiscard]] int FS_EXISTS(std::string_view path);

  /// 0 when a new file at the path can be written, read back and removed. A path that is taken is
  /// refused.
  [[nodiscard]] int FS_CANWRITE(std::string_view path);

 private:
  template <typename Operation>
  auto announced(Operation operation);
  int write_and_read_back(host::File file, std::string_view path);

  host::Disk& disk_;
  Dos& dos_;
  Forms& forms_;
};

}  // namespace support
