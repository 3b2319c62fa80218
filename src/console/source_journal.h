#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "console/work_files.h"
#include "host/write_guard.h"

namespace console {

/// BUILT.XMT: names the sources that a build uses up, from before its upload file takes its name
/// until they are all deleted. A run that is stopped meanwhile leaves it behind, and the next run
/// ends the deletion, so that no later build finds some of the sources and not others. Its names
/// are of files of the design directory, by themselves.
class SourceJournal {
 public:
  /// The guard judges the names of a stopped run's journal.
  SourceJournal(Console& console, const host::WriteGuard& design)
      : console_(console), design_(design), work_files_(console) {}

  /// Before the upload file takes its name. While DEBUG.XMT keeps the sources, there is none.
  void open(const std::vector<std::string>& sources);

  /// Once the sources are gone.
  void close();

  enum class Stopped {
    /// No run was stopped with its sources half deleted.
    none,
    /// All the sources are still there, so the upload may be built again; the journal is gone.
    untouched,
    /// Some were deleted, so the upload file had its name: the rest are deleted now.
    used_up,
  };

  /// Ends what a stopped run left.
  Stopped resume();

  /// Deletes every source that a stopped run's journal names, for a caller that knows the upload
  /// file was whole.
  void finish();

 private:
  /// The names that may be deleted: files of the design directory that it does not need.
  std::vector<host::WritableName> stopped_sources();
  void delete_stopped(const std::vector<host::WritableName>& sources);
  void forget();

  Console& console_;
  const host::WriteGuard& design_;
  WorkFiles work_files_;
  bool open_ = false;
};

}  // namespace console
