/*
 * Carries out disk and printer requests through the host interfaces and turns each outcome into a
 * code, an enum value or a bool. Paths pass through DO_ASCIIZ before they reach the disk, apart
 * from the probe file's own. A Dos object keeps state between calls: the matches still to be
 * handed out by DO_FINDFILE, the count of characters printed since the last flush, and the hold on
 * the printer.
 */
#include "support/dos_services.h"

#include <utility>

namespace support {
namespace {

using host::DosError;

constexpr std::size_t copy_buffer_size = 4096;

/// A listing can move to the screen at the very text that fails only while the port holds nothing
/// back. That is worth a system call a text for its first pages, but not for thousands of them.
constexpr std::size_t unbuffered_printing = 32768;

/// A path as DOS sees it: up to its first zero byte.
std::string_view DO_ASCIIZ(std::string_view path) { return path.substr(0, path.find('\0')); }

// Gives 0 once a read returns no bytes, which is the end of the source. A full disk becomes
// short_write, so it can't be mistaken for a DOS error number.
int copy_contents(host::File& source, host::File& target) {
  for (;;) {
    const auto bytes = source.read(copy_buffer_size);
    if (!bytes || bytes->empty()) return number(bytes.error());
    const DosError error = target.write(*bytes).error;
    if (failed(error)) return error == DosError::disk_full ? short_write : number(error);
  }
}

DosError copy_date(const host::File& source, host::File& target) {
  const auto modified = source.modified();
  return modified ? target.set_modified(*modified) : modified.error();
}

}  // namespace

void Dos::DO_TRAPON() { critical_error_ = false; }
// Reading the flag also clears it.
bool Dos::DO_TRAPOFF() { return std::exchange(critical_error_, false); }

void Dos::DO_CRITICAL(DosError error) {
  // Relies on the device errors being numbered without a gap from write_protected to
  // general_failure; other errors leave the flag alone.
  if (error >= DosError::write_protected && error <= DosError::general_failure) {
    critical_error_ = true;
  }
}

DiskFree Dos::DO_DISKFREE(char drive) {
  DO_TRAPON();
  const auto space = disk_.free_space(drive == no_drive ? DO_GETDRIVE() : drive);
  DO_CRITICAL(space.error());
  // Comes before the test of space, since a failing device leaves no space either and would
  // otherwise be reported as an invalid drive.
  if (DO_TRAPOFF()) return {.code = DiskFree::critical_error};
  if (!space) return {.code = DiskFree::invalid_drive};
  return {.space = *space};
}

Writable Dos::DO_WRITABLE(char drive) {
  // For drive C the directory is C:., the current directory of that drive, not its root.
  const auto probe = disk_.create_unique(std::string{drive, ':', '.'});
  if (!probe) return Writable::cannot_create;
  auto file = disk_.open(host::WritableName::own(*probe), host::Access::write);
  const bool closed = file && !failed(file->close());
  // Tried even when opening or closing failed, so that the probe does not stay on the disk.
  const bool deleted = !failed(disk_.remove(host::WritableName::own(*probe)));
  if (!closed) return Writable::cannot_close;
  return deleted ? Writable::yes : Writable::cannot_delete;
}

host::Result<host::DirectoryEntry> Dos::DO_FINDFILE(std::string_view pattern, host::Search search,
                                                    bool first) {
  if (first) {
    // Cleared before the search, so after a failed one a request for the next match gives
    // no_more_files and not a leftover of the previous pattern. The list is taken in one go, so
    // changes on the disk do not alter it afterwards.
    matches_.clear();
    next_match_ = 0;
    auto found = disk_.find(DO_ASCIIZ(pattern), search);
    if (!found) return found.error();
    matches_ = std::move(*found);
  }
  if (next_match_ == matches_.size()) return DosError::no_more_files;
  return matches_[next_match_++];
}

DosError Dos::DO_MKDIR(std::string_view path) { return disk_.make_directory(DO_ASCIIZ(path)); }
DosError Dos::DO_RMDIR(std::string_view path) { return disk_.remove_directory(DO_ASCIIZ(path)); }
DosError Dos::DO_CHDIR(std::string_view path) { return disk_.change_directory(DO_ASCIIZ(path)); }
DosError Dos::DO_DELETE(const host::WritableName& path) {
  return disk_.remove(host::WritableName::own(DO_ASCIIZ(path.path())));
}

DosError Dos::DO_RENAME(const host::WritableName& from, const host::WritableName& to) {
  return disk_.rename(host::WritableName::own(DO_ASCIIZ(from.path())),
                      host::WritableName::own(DO_ASCIIZ(to.path())));
}

int Dos::DO_COPYFILE(std::string_view source, const host::WritableName& target, CopyDate date) {
  auto from = disk_.open(DO_ASCIIZ(source));
  if (!from) return number(from.error());
  // A copy is a file of its own, never written through a link of that name.
  auto to = disk_.create_replacement(host::WritableName::own(DO_ASCIIZ(target.path())),
                                     host::Links::replace);
  if (!to) return number(to.error());
  // Returning here skips the close below, which is the step that completes the replacement.
  if (const int result = copy_contents(*from, *to); result != 0) return result;
  // The date is set while the target is still open. With CopyDate::today no date is set at all.
  const DosError dated = date == CopyDate::of_source ? copy_date(*from, *to) : DosError::none;
  return number(failed(dated) ? dated : to->close());
}

bool Dos::DO_PRINTCHAR(char character) { return print({&character, 1}) == 1; }

std::size_t Dos::print(std::string_view text) {
  // The choice is made once for the whole text: with 32767 characters counted, the next text still
  // goes out at once, however long it is.
  const host::Written written = printed_since_flush_ < unbuffered_printing
                                    ? printer_.write_at_once(text)
                                    : printer_.write(text);
  printed_since_flush_ += written.count;
  return written.count;
}

bool Dos::flush_printer() {
  // Reset even if the flush fails, so the texts that follow are written at once again.
  printed_since_flush_ = 0;
  return !failed(printer_.flush());
}

bool Dos::hold_printer() {
  if (printer_hold_) return true;
  auto hold = printer_.hold();
  if (!hold) return false;
  printer_hold_ = *std::move(hold);
  return true;
}

}  // namespace support
