/*
 * Keeps a table from DOS device names to port objects and finds devices in it. A printer or serial
 * port whose WORKBENCH_ variable is set gets a `HostPort` on that file; without one it shares a
 * single absent port. PRN and AUX share the objects of LPT1 and COM1, so bytes held under either
 * name are the same bytes.
 */
#include "host/port.h"

#include <array>

#include "host/internal/host_port.h"
#include "host/internal/posix.h"
#include "host/screen.h"
#include "host/strings.h"

namespace host {
namespace {

/// In the order of PortName.
constexpr std::array<std::string_view, 5> port_names{"LPT1", "LPT2", "LPT3", "COM1", "COM2"};

std::string_view dos_name(PortName name) { return port_names.at(static_cast<std::size_t>(name)); }

class AbsentPort final : public Port {
 public:
  bool present() const override { return false; }
  bool ready() override { return false; }
  Written write(std::string_view bytes) override {
    // Writing nothing succeeds even here, as no byte was refused.
    return {0, bytes.empty() ? DosError::none : DosError::not_ready};
  }
};

class NullDevice final : public Port {
 public:
  Written write(std::string_view bytes) override { return {bytes.size()}; }
};

class ConsoleDevice final : public Port {
 public:
  explicit ConsoleDevice(Screen& screen) : screen_(screen) {}
  Written write(std::string_view bytes) override {
    screen_.print(bytes);
    return {bytes.size()};
  }

 private:
  Screen& screen_;
};

}  // namespace

Ports::Ports(Heartbeat& heartbeat, Screen& screen) {
  const auto absent = std::make_shared<AbsentPort>();
  for (const std::string_view name : port_names) {
    const std::string path = environment("WORKBENCH_" + std::string(name));
    // A reference to the map's entry, so the assignment below replaces the absent port in the
    // table itself.
    auto& port = devices_[std::string(name)] = absent;
    if (!path.empty()) port = std::make_shared<HostPort>(absolute(path), heartbeat);
  }
  // These copy pointers, so they must come after the loop has settled what LPT1 and COM1 are.
  devices_["PRN"] = devices_["LPT1"];
  devices_["AUX"] = devices_["COM1"];
  devices_["COM3"] = devices_["COM4"] = absent;
  devices_["NUL"] = std::make_shared<NullDevice>();
  devices_["CON"] = std::make_shared<ConsoleDevice>(screen);
}

Port& Ports::operator[](PortName name) { return *devices_.find(dos_name(name))->second; }

Port* Ports::device(std::string_view name) {
  // Drops one colon only: "com1:" finds COM1, "com1::" finds nothing.
  if (name.ends_with(':')) name.remove_suffix(1);
  const auto found = devices_.find(to_upper(name));
  return found == devices_.end() ? nullptr : found->second.get();
}

std::string Ports::host_path(PortName name) {
  return environment("WORKBENCH_" + std::string(dos_name(name)));
}

bool Ports::flush() {
  bool delivered = true;
  // The flush stands left of `&&`, so one failure does not keep the remaining ports from being
  // flushed.
  for (const auto& [name, port] : devices_) delivered = !failed(port->flush()) && delivered;
  return delivered;
}

}  // namespace host
