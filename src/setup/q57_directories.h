#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/field_form.h"
#include "support/library.h"

/// What q57 does to the disk.
namespace setup {

/// Accepts a name that is free, right under the root of a drive with room for a design.
support::Refusal ND_VALIDATE(support::Dos& dos, std::string_view path);

/// In bytes; 0 for a drive that does not answer.
std::uint32_t ND_FREESPACE(support::Dos& dos, char drive);

/// Creates the directory at a path that ND_VALIDATE has accepted, and gives its full path.
host::Result<std::string> ND_CREATEDIR(support::Files& files, std::string_view path);

/// Leaves the path and the description in NEWDIR.XMT, if that can be written.
void ND_WRITENEWDIR(host::Disk& disk, const std::string& full_path, const std::string& description);

/// Removes a directory with its files. It stops at the first file that cannot be deleted.
host::DosError ND_REMOVEDIR(support::Library& library, const std::string& full_path);

}  // namespace setup
