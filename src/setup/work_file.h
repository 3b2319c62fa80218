#pragma once

#include <string>
#include <string_view>

#include "host/disk.h"

namespace setup {

/// Deletes a work file that is still there when its scope is left, by an error or by the end of
/// the input.
class WorkFile {
 public:
  WorkFile(host::Disk& disk, std::string_view path) : disk_(disk), path_(path) {}
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;
  ~WorkFile() { static_cast<void>(disk_.remove(path_)); }

 private:
  host::Disk& disk_;
  std::string path_;
};

}  // namespace setup
