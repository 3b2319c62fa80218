#pragma once

#include <string_view>

#include "host/write_guard.h"

namespace console {

/// The write guards of one run, built once, from one reading of the pointer file and of the lists.
struct DesignGuards {
  /// The design's and the installation's files, the installation being where the pointer file
  /// says.
  host::WriteGuard design;
  /// What an upload may never be written over: the design's files, the installation's, the chain's
  /// work files and journals but the translation, and the files that the build reads, those that
  /// INPUT.XMT lists and the modules that SCHEMA.XMT names among them. The control file's models
  /// count when the pointer file can be read.
  host::WriteGuard upload;
};

DesignGuards design_guards(host::Disk& disk, std::string_view control_file);

}  // namespace console
