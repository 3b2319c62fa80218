#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "host/error.h"
#include "host/port.h"

namespace host {

struct OpenFile;

/// An open file or device: bytes as they are, unbuffered. `Disk` opens it. Dropping it closes it
/// without a word, and discards it if it is a replacement.
class File {
 public:
  explicit File(std::unique_ptr<OpenFile> open);
  File(File&&) noexcept;
  File& operator=(File&&) noexcept;
  ~File();

  /// Fills the buffer unless the file ends first. A device is always at its end.
  Result<std::size_t> read(std::span<char> buffer);
  Result<std::string> read(std::size_t count);

  /// A full disk gives `disk_full`, a device that takes no more `not_ready`.
  Written write(std::string_view bytes);

  DosError seek(std::int64_t offset_from_start);
  Result<std::int64_t> position() const;
  Result<std::int64_t> size() const;

  Result<std::time_t> modified() const;
  DosError set_modified(std::time_t time);

  /// A region that overlaps a locked one is refused with `lock_violation`, even to the handle
  /// that holds it; so are other handles' reads and writes in it. Unlocking names the very region
  /// that was locked.
  DosError lock(std::int64_t offset, std::int64_t length);
  DosError unlock(std::int64_t offset, std::int64_t length);

  /// A device, a FIFO or one of the DOS device names rather than a file on a disk.
  bool is_device() const;

  /// Closes the file; a replacement takes its target's place now, unless a write to it has
  /// failed. Every later operation gives `invalid_handle`.
  DosError close();

 private:
  friend class Programs;
  std::unique_ptr<OpenFile> open_;
};

/// A file that the run has made for itself. It is removed when this is dropped, whichever way its
/// scope is left, unless it has taken another name first.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  /// The absolute host path.
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&& other) noexcept;
  ~TemporaryFile();

  /// Puts it in the place of the host path, in one step; from then on it is no longer removed.
  DosError rename_over(const std::string& target);

 private:
  std::string path_;
};

}  // namespace host
