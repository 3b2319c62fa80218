#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/file.h"
#include "host/internal/host_port.h"
#include "host/internal/posix.h"
#include "host/port.h"

namespace host {

/// A new file that takes the place of its target when it is closed whole.
struct Replacement {
  TemporaryFile file;
  std::string target;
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
  std::unique_ptr<Replacement> replacement;

  Port* device = nullptr;
  std::unique_ptr<HostPort> own_device;
};

}  // namespace host
