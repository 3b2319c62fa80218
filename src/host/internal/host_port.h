#pragma once

#include <optional>
#include <string>

#include "host/internal/posix.h"
#include "host/port.h"

namespace host {

/// A port with a host file, FIFO or device behind it. It connects when it is first used and
/// again after a failure, and never blocks for long.
class HostPort final : public Port {
 public:
  HostPort(std::string path, Heartbeat& heartbeat)
      : path_(std::move(path)), heartbeat_(heartbeat) {}

  bool ready() override;
  Written write(std::string_view bytes) override;
  Written write_at_once(std::string_view bytes) override;
  DosError flush() override;
  void discard() override { held_.clear(); }
  void configure(const LineSettings& settings) override;
  Result<Hold> hold() override;

  /// Whether the latest write failed for want of space.
  bool out_of_space() const { return out_of_space_; }

 private:
  bool connect();
  /// O_CREAT unless the path is a device's.
  int creation_flag() const;
  /// Opens the path for writing, making a file of it unless it is a device.
  Descriptor open_for_writing(int flags) const;
  void set_up_line();
  Written send(std::string_view bytes);
  Written send_patiently(std::string_view bytes);

  std::string path_;
  Heartbeat& heartbeat_;
  Descriptor descriptor_;
  bool regular_file_ = false;
  bool out_of_space_ = false;
  std::optional<LineSettings> settings_;
  /// Only a regular file whose latest write succeeded has bytes held for it.
  bool may_hold_ = false;
  std::string held_;
};

}  // namespace host
