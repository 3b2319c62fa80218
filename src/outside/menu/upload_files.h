#pragma once

#include <string>
#include <vector>

#include "host/disk.h"

namespace outside {

/// What the design directory holds of a pending upload, read before XFERDRV uses it up.
struct PendingUpload {
  /// OUTPUT.XMT, which names the upload file.
  bool has_target = false;
  /// Those of the files whose statements an upload carries that are there; a list counts only where
  /// it names something that is there.
  std::vector<std::string> sources;
  /// The schema files of the modules that SCHEMA.XMT names, and the files that INPUT.XMT lists,
  /// that are not there. The upload goes without them.
  std::vector<std::string> missing;
  /// A stopped upload left its store to be finished, which XFERDRV does first.
  bool unfinished = false;
};

/// The files whose statements an upload carries, in the order in which they are told of.
const std::vector<std::string>& upload_sources();

PendingUpload look_at_pending_upload(host::Disk& disk);

}  // namespace outside
