#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/holds.h"
#include "host/machine.h"
#include "host/writable_name.h"
#include "plot/plotter/plotter_console.h"
#include "plot/plotter/plotter_params.h"

namespace plot::plotter {

/// Followed by the device name, in capitals.
inline constexpr std::string_view open_failed = "G207  Failed to open output device : ";

enum class PortKind { file = 0, lpt1 = 1, lpt2 = 2, lpt3 = 3, auxiliary = 4, serial = 5 };

/// The port or file that the plot goes to. When it stops taking bytes the user is asked, and a
/// retry goes on with the first byte that it did not take. Any other failure is a fatal error.
class OutputDevice {
 public:
  OutputDevice(host::Machine& machine, PlotterConsole& console)
      : machine_(machine), console_(console) {}
  OutputDevice(const OutputDevice&) = delete;
  OutputDevice& operator=(const OutputDevice&) = delete;

  /// An existing file of the name is deleted. A file on a disk takes the name only when it is
  /// closed, so a plot that ends early leaves none. `comm` serves the name "COM" only.
  /// The name is in capitals.
  void open_output_device(const host::WritableName& device_name, const CommParams& comm);

  /// Bytes for a file on a disk may be held until `flush`.
  void device_write(std::string_view bytes);

  void flush();

  /// Does nothing to a device that did not open.
  void close();

  /// Closes a port or a device, but drops a file on a disk unfinished.
  void give_up();

 private:
  bool open_file(const host::WritableName& name);
  bool open_parallel_port(host::PortName name);
  bool open_serial_port(const CommParams& comm);
  bool becomes_ready(std::chrono::seconds limit);
  void retry_opening(const std::function<bool()>& attempt);

  host::Written write_pass(std::string_view bytes);
  host::Written write_serial(std::string_view bytes);
  host::DosError write_held();
  void retry_writing(const std::function<host::DosError()>& pass);

  host::Machine& machine_;
  PlotterConsole& console_;
  PortKind kind_ = PortKind::file;
  /// An open device has one of these two.
  host::Port* port_ = nullptr;
  /// Kept from the moment the port is ready until the plot's end.
  host::Hold port_hold_;
  std::optional<host::File> file_;
  std::string held_;
  int serial_time_out_ = 0;
};

}  // namespace plot::plotter
