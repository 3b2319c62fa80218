#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/internal/host_port.h"
#include "host/internal/posix.h"
#include "host/port.h"

namespace host {

/// A file that is removed again unless it is given its final name.
class TemporaryFile {
 public:
  TemporaryFile(std::string path, std::string target)
      : path_(std::move(path)), target_(std::move(target)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();

  DosError rename_over_target();

 private:
  std::string path_;
  std::string target_;
};

struct Region {
  std::int64_t offset;
  std::int64_t length;
  bool operator==(const Region&) const = default;
};

/// What is behind a File: a descriptor or a device, and neither once it is closed.
struct OpenFile {
  explicit OpenFile(Heartbeat& heartbeat) : heartbeat(heartbeat) {}

  Heartbeat& heartbeat;
  Descriptor descriptor;
  bool readable = false;
  bool writable = false;
  /// Whether others can have the file open, and so hold locks in it.
  bool shared = false;
  std::vector<Region> locks;
  DosError first_write_error = DosError::none;
  std::unique_ptr<TemporaryFile> replacement;

  Port* device = nullptr;
  std::unique_ptr<HostPort> own_device;
};

}  // namespace host
