#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/field_form.h"
#include "support/library.h"

/// What q57 does to the disk.
namespace setup {

/// Accepts a name that is free, right under the root of a drive with room for a design; or the
/// directory that a stopped run of this design made under that name.
support::Refusal ND_VALIDATE(support::Library& library, std::string_view path);

/// In bytes; 0 for a drive that does not answer.
std::uint32_t ND_FREESPACE(support::Dos& dos, char drive);

/// A directory that q57 makes so that, after a power cut at any step, the next run of the same
/// design with the same answer finishes the work:
///
/// 1. A journal in the current directory names the directory and the name of its own under which
///    it is made at the drive's root.
/// 2. It is made under that name, with a note in it that names it and the design.
/// 3. It takes its name, and the journal goes.
/// 4. NEWDIR.XMT names it, and the note goes.
///
/// What the journal names, and a directory with this design's note, are taken up; a directory
/// without that note is never taken for one of ours. Meanwhile the run holds the drive's root, so
/// that no other run makes a directory there.
class NewDirectory {
 public:
  const std::string& full_path() const { return full_path_; }

 private:
  friend host::Result<NewDirectory> ND_CREATEDIR(support::Library& library, std::string_view path);
  friend void ND_WRITENEWDIR(NewDirectory& directory, const std::string& description);
  NewDirectory(host::Disk& disk, std::string full_path, host::Hold hold)
      : disk_(&disk), full_path_(std::move(full_path)), hold_(std::move(hold)) {}

  host::Disk* disk_;
  std::string full_path_;
  host::Hold hold_;
};

/// Makes the directory at a path that ND_VALIDATE has accepted, or takes up what a stopped run of
/// this design left of it.
host::Result<NewDirectory> ND_CREATEDIR(support::Library& library, std::string_view path);

/// Leaves the path and the description in NEWDIR.XMT, if that can be written, and finishes the
/// directory.
void ND_WRITENEWDIR(NewDirectory& directory, const std::string& description);

/// Removes a directory with its files. It stops at the first file that cannot be deleted.
host::DosError ND_REMOVEDIR(support::Library& library, const std::string& full_path);

}  // namespace setup
