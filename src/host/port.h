#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/error.h"
#include "host/holds.h"

namespace host {

class Heartbeat;
class Screen;

/// How far a write got, and why it stopped there.
struct [[nodiscard]] Written {
  std::size_t count = 0;
  DosError error = DosError::none;
};

struct LineSettings {
  enum class Parity { none, odd, even };
  int baud_rate;
  Parity parity;
  int word_length;
  int stop_bits;
};

/// A printer, a plotter or another device that takes bytes, as they are, and may stop taking them.
class Port {
 public:
  Port() = default;
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;
  virtual ~Port() = default;

  /// False for a port with nothing behind it; such a port is never ready.
  virtual bool present() const { return true; }

  /// Whether the port could take a byte at this moment.
  virtual bool ready() { return true; }

  /// Takes bytes until the device has refused one for about a second, then gives `not_ready`.
  /// Bytes that were taken are never lost, but may be held until `flush`.
  virtual Written write(std::string_view bytes) = 0;

  /// Like `write`, but holds none of them: the count is what the device has really got.
  virtual Written write_at_once(std::string_view bytes) { return write(bytes); }

  /// Delivers the bytes that are held. After a failure they stay held, so it can be tried again.
  virtual DosError flush() { return DosError::none; }

  /// Gives up the bytes that are held, for a caller that has delivered them some other way.
  virtual void discard() {}

  /// Sets up the line, where the port is a terminal device.
  virtual void configure(const LineSettings& /*settings*/) {}

  /// Keeps the port for this program for as long as the hold lives, without waiting:
  /// `held_by_another` while another program keeps it. A port that has nothing to hold, or that
  /// cannot be reached or locked now, gives an empty hold; its writes will say what is wrong.
  virtual Result<Hold> hold() { return Hold{}; }
};

enum class PortName { lpt1, lpt2, lpt3, com1, com2 };

/// The machine's ports, each with the host file that its WORKBENCH_ variable names behind it.
class Ports {
 public:
  Ports(Heartbeat& heartbeat, Screen& screen);

  Port& operator[](PortName name);
  Port& printer() { return (*this)[PortName::lpt1]; }
  Port& auxiliary() { return (*this)[PortName::com1]; }

  /// The device of a DOS name such as "PRN", "com1:" or "NUL"; null for any other name.
  Port* device(std::string_view name);

  /// The host file behind the port; empty when the port is absent.
  static std::string host_path(PortName name);

  /// Flushes every port; false when one of them still holds bytes.
  bool flush();

 private:
  std::map<std::string, std::shared_ptr<Port>, std::less<>> devices_;
};

}  // namespace host
