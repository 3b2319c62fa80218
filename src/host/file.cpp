/*
 * Carries out the operations on one open file or device, all of whose state lies in the shared
 * OpenFile record. Each method first tells a device from a descriptor: devices write to their
 * port, read as empty and accept any seek. Reads and writes of regular files pass check_access,
 * which heeds region locks made through other handles. A failed write to a file is remembered
 * until close, which alone decides whether a replacement is renamed over its target. TemporaryFile
 * removes its path on destruction unless that rename has succeeded.
 */
#include "host/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "host/internal/heartbeat.h"
#include "host/internal/open_file.h"

namespace host {
namespace {

// The empty initialiser matters: locks of an open file description require l_pid to be zero.
struct flock lock_request(short type, short whence, Region region) {
  struct flock request {};
  request.l_type = type;
  request.l_whence = whence;
  request.l_start = region.offset;
  request.l_len = region.length;
  return request;
}

/// Whether the next `count` bytes may be read or written. The host's locks are only advisory.
DosError check_access(const OpenFile& file, bool permitted, std::size_t count) {
  if (!file.descriptor) return DosError::invalid_handle;
  if (!permitted) return DosError::access_denied;
  // Only files opened for sharing can meet another handle's locks, as open_regular locks the
  // others exclusively. A count of 0 must stop here, because the host would take it as everything
  // up to the end of the file.
  if (!file.shared || count == 0) return DosError::none;
  // The query asks for a write lock, which conflicts with every kind of lock, from the current
  // position on. Locks made through this same handle never conflict. If the query itself fails,
  // the region counts as free.
  auto request = lock_request(F_WRLCK, SEEK_CUR, {0, static_cast<std::int64_t>(count)});
  const bool locked =
      fcntl(file.descriptor.get(), F_OFD_GETLK, &request) == 0 && request.l_type != F_UNLCK;
  return locked ? DosError::lock_violation : DosError::none;
}

/// A port is only ever not ready, but a host device that stands in for a file can be full.
Written write_device(OpenFile& file, std::string_view bytes) {
  Written written = file.device->write(bytes);
  if (failed(written.error) && file.own_device && file.own_device->out_of_space()) {
    written.error = DosError::disk_full;
  }
  return written;
}

Result<struct stat> status_of(const OpenFile& file) {
  struct stat status {};
  if (fstat(file.descriptor.get(), &status) != 0) return last_error();
  return status;
}

}  // namespace

// The source is left with an empty path, so only one object removes the file.
TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : path_(std::exchange(other.path_, {})) {}

// After the swap the other object holds this one's former file, which is removed when that object
// goes.
TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
  std::swap(path_, other.path_);
  return *this;
}

TemporaryFile::~TemporaryFile() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

DosError TemporaryFile::rename_over(const std::string& target) {
  if (std::rename(path_.c_str(), target.c_str()) != 0) return last_error();
  // Cleared only after success; after a failed rename the destructor still removes the file.
  path_.clear();
  return DosError::none;
}

File::File(std::unique_ptr<OpenFile> open) : open_(std::move(open)) {}
File::File(File&&) noexcept = default;
File& File::operator=(File&&) noexcept = default;
File::~File() = default;

Result<std::size_t> File::read(std::span<char> buffer) {
  open_->heartbeat.beat();
  std::size_t done = 0;
  if (is_device()) return done;
  if (const auto refusal = check_access(*open_, open_->readable, buffer.size()); failed(refusal)) {
    return refusal;
  }
  while (done < buffer.size()) {
    // The host may deliver fewer bytes than asked for, so reading goes on until the buffer is full
    // or a count of 0 marks the end. An interrupted call is simply repeated.
    const ssize_t count = ::read(open_->descriptor.get(), &buffer[done], buffer.size() - done);
    if (count == 0) break;
    if (count < 0 && errno != EINTR) return last_error(DosError::read_fault);
    if (count > 0) done += static_cast<std::size_t>(count);
  }
  return done;
}

Result<std::string> File::read(std::size_t count) {
  std::string bytes(count, '\0');
  const auto done = read(std::span(bytes));
  if (!done) return done.error();
  // Cuts off the zero bytes that the file was too short to fill.
  bytes.resize(*done);
  return bytes;
}

// The count tells how many bytes went out, even when an error comes with it. A refusal by
// check_access counts as a failed write as well.
Written File::write(std::string_view bytes) {
  open_->heartbeat.beat();
  if (is_device()) return write_device(*open_, bytes);
  Written written{0, check_access(*open_, open_->writable, bytes.size())};
  if (!failed(written.error)) {
    written.count = write_fully(open_->descriptor.get(), bytes);
    if (written.count < bytes.size()) written.error = last_error(DosError::write_fault);
  }
  // The first failure stays; later writes, successful or not, do not replace it. For a replacement
  // it decides the outcome of close.
  if (!failed(open_->first_write_error)) open_->first_write_error = written.error;
  return written;
}

DosError File::seek(std::int64_t offset_from_start) {
  // A position past the end is accepted by the host, while a negative one gives an error.
  if (is_device() || lseek(open_->descriptor.get(), offset_from_start, SEEK_SET) >= 0) {
    return DosError::none;
  }
  return last_error(DosError::seek_error);
}

Result<std::int64_t> File::position() const {
  const std::int64_t offset = is_device() ? 0 : lseek(open_->descriptor.get(), 0, SEEK_CUR);
  if (offset < 0) return last_error(DosError::seek_error);
  return offset;
}

Result<std::int64_t> File::size() const {
  if (is_device()) return 0;
  const auto status = status_of(*open_);
  if (!status) return status.error();
  return status->st_size;
}

Result<std::time_t> File::modified() const {
  if (is_device()) return std::time(nullptr);
  const auto status = status_of(*open_);
  if (!status) return status.error();
  return status->st_mtime;
}

DosError File::set_modified(std::time_t time) {
  // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
  // modification time in whole seconds.
  const std::array<timespec, 2> times{{{0, UTIME_OMIT}, {time, 0}}};
  if (is_device() || futimens(open_->descriptor.get(), times.data()) == 0) return DosError::none;
  return last_error();
}

DosError File::lock(std::int64_t offset, std::int64_t length) {
  open_->heartbeat.beat();
  if (!open_->descriptor) return DosError::invalid_handle;
  // The host grants a write lock only on a descriptor that is open for writing.
  if (!open_->writable) return DosError::access_denied;
  const auto overlaps = [&](Region held) {
    // Differences are compared instead of end positions, since offset plus length could overflow.
    // With 100 to 149 held, a request for 20 bytes at 140 overlaps (40 < 50 and -40 < 20), while
    // one at 150 does not (50 < 50 fails).
    return offset - held.offset < held.length && held.offset - offset < length;
  };
  // The host never sets a handle's locks against each other, so the list has to find those
  // overlaps. Negative values are refused first, which keeps the subtraction within range.
  if (offset < 0 || length < 0 || std::ranges::any_of(open_->locks, overlaps)) {
    return DosError::lock_violation;
  }
  // To the host, a length of 0 would mean all the rest of the file.
  auto request = lock_request(F_WRLCK, SEEK_SET, {offset, length});
  if (length > 0 && fcntl(open_->descriptor.get(), F_OFD_SETLK, &request) != 0) {
    return errno == EAGAIN || errno == EACCES ? DosError::lock_violation : last_error();
  }
  // Recorded only once the host has granted the lock. A region of length 0 is recorded as well,
  // with no host lock behind it.
  open_->locks.push_back({offset, length});
  return DosError::none;
}

DosError File::unlock(std::int64_t offset, std::int64_t length) {
  if (!open_->descriptor) return DosError::invalid_handle;
  // Offset and length must both match a recorded region; part of one cannot be unlocked.
  if (std::erase(open_->locks, Region{offset, length}) == 0) return DosError::lock_violation;
  auto request = lock_request(F_UNLCK, SEEK_SET, {offset, length});
  if (length > 0 && fcntl(open_->descriptor.get(), F_OFD_SETLK, &request) != 0) return last_error();
  return DosError::none;
}

bool File::is_device() const { return open_->device != nullptr; }

DosError File::close() {
  // With device cleared, is_device turns false and later calls find no descriptor. The flush must
  // come before own_device is dropped, since device may point to it.
  if (Port* const device = std::exchange(open_->device, nullptr)) {
    const DosError error = device->flush();
    open_->own_device.reset();
    return error;
  }
  // Both are moved out first, so every return below leaves the file closed, and a replacement that
  // was not renamed is removed with its guard.
  Descriptor descriptor = std::move(open_->descriptor);
  const auto replacement = std::move(open_->replacement);
  if (!descriptor) return DosError::invalid_handle;
  if (replacement && failed(open_->first_write_error)) return open_->first_write_error;
  // The order is fsync, close, rename: the target's name passes to the new file only after its
  // data has reached the disk and closing has reported no error.
  if (replacement && fsync(descriptor.get()) != 0) return last_error(DosError::write_fault);
  // release gives up ownership first, so the descriptor is not closed a second time.
  if (::close(descriptor.release()) != 0) return last_error(DosError::write_fault);
  return replacement ? replacement->file.rename_over(replacement->target) : DosError::none;
}

}  // namespace host
