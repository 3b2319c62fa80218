/*
 * Sends the plot's bytes to a disk file, a printer port or a serial port, chosen by the device's
 * name. open_output_device must come first, as it sets the file or port that the other calls use.
 * device_write gathers bytes for a disk file but passes them straight on to a device, and close
 * flushes what is left. Both write through retry_writing, which asks for a retry while the device
 * is not ready and ends the run at any other error.
 */
#include "plot/plotter/output_device.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "host/strings.h"

namespace plot::plotter {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using host::DosError;

// The length is given because a view made from "\0" alone would be empty, and device_write skips
// empty input.
constexpr std::string_view start_up_byte{"\0", 1};
constexpr std::string_view write_failure = "G209  Failed to write to output device.";
// Tested after a piece has been added, so the held bytes can exceed this by part of that piece.
constexpr std::size_t hold_limit = 65536;
constexpr auto first_printer_wait = 4s;
constexpr auto status_interval = 50ms;
// As a time out, this value means waiting without end.
constexpr int no_time_out = 9999;

// Names are compared exactly, so "lpt1" or "LPT1:" counts as a file. COM1 leads to the auxiliary
// port, which takes no line settings; only plain COM uses the CP line.
PortKind kind_of(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, PortKind>, 7> ports{{
      {"LPT1", PortKind::lpt1},
      {"PRN", PortKind::lpt1},
      {"LPT2", PortKind::lpt2},
      {"LPT3", PortKind::lpt3},
      {"COM1", PortKind::auxiliary},
      {"AUX", PortKind::auxiliary},
      {"COM", PortKind::serial},
  }};
  for (const auto& [port_name, kind] : ports) {
    if (port_name == name) return kind;
  }
  return PortKind::file;
}

host::LineSettings checked_settings(const CommParams& comm, PlotterConsole& console) {
  const auto require = [&console](bool valid, std::string_view what) {
    if (!valid) console.fatal_error("G310  Invalid CP line in PARAMS.DAT : ", what);
  };
  // Must stay in ascending order for binary_search.
  constexpr std::array baud_rates{110, 150, 300, 600, 1200, 2400, 4800, 9600};
  constexpr std::string_view parities = "NOE";  // in the order of LineSettings::Parity
  // The position found doubles as the enumerator's value: 'E' gives 2.
  const std::size_t parity = parities.find(comm.parity);
  require(comm.port == 1 || comm.port == 2, "port number.");
  require(std::ranges::binary_search(baud_rates, comm.baud_rate), "baud rate.");
  require(parity != std::string_view::npos, "parity.");
  require(comm.stop_bits == 1 || comm.stop_bits == 2, "stop bits.");
  require(comm.word_length == 7 || comm.word_length == 8, "word length.");
  require(comm.time_out >= 0, "time out.");
  return {comm.baud_rate, static_cast<host::LineSettings::Parity>(parity), comm.word_length,
          comm.stop_bits};
}

}  // namespace

void OutputDevice::open_output_device(const host::WritableName& device_name,
                                      const CommParams& comm) {
  const std::string& name = device_name.path();
  kind_ = kind_of(name);
  bool opened = true;
  switch (kind_) {
    case PortKind::file:
      opened = open_file(device_name);
      break;
    case PortKind::lpt1:
      opened = open_parallel_port(host::PortName::lpt1);
      break;
    case PortKind::lpt2:
      opened = open_parallel_port(host::PortName::lpt2);
      break;
    case PortKind::lpt3:
      opened = open_parallel_port(host::PortName::lpt3);
      break;
    case PortKind::auxiliary:
      port_ = &machine_.ports().auxiliary();
      device_write(start_up_byte);
      break;
    case PortKind::serial:
      opened = open_serial_port(comm);
      break;
  }
  if (!opened) console_.fatal_error(open_failed, name);
}

bool OutputDevice::open_file(const host::WritableName& name) {
  // The result is ignored, since there may be no old file to remove.
  std::ignore = machine_.disk().remove(name);
  auto file = machine_.disk().create_replacement(name, host::Links::replace);
  if (!file) return false;
  file_ = std::move(*file);
  device_write(start_up_byte);
  // Writes the start-up byte now instead of at the hold limit, so that a file that cannot be
  // written is noticed on opening.
  flush();
  return true;
}

bool OutputDevice::open_parallel_port(host::PortName name) {
  port_ = &machine_.ports()[name];
  // A missing port fails at once; only a port that is present but not ready is worth a retry.
  if (!port_->present()) return false;
  std::chrono::seconds limit = first_printer_wait;
  // Each retry waits a second longer than the last: 4 seconds, then 5, then 6.
  retry_opening([&] { return becomes_ready(limit++); });
  return true;
}

/// A port that another program keeps, as for a report, is not ready for the plot.
bool OutputDevice::becomes_ready(std::chrono::seconds limit) {
  const host::WaitPolicy policy{.interval = status_interval, .limit = limit};
  return host::wait_until(machine_, policy, [this] {
           // Once gained, the hold is kept across polls and retries, even while the port is not
           // ready yet.
           if (!port_hold_) {
             auto hold = port_->hold();
             if (!hold) return false;
             port_hold_ = *std::move(hold);
           }
           return port_->ready();
         }) == host::WaitEnd::done;
}

bool OutputDevice::open_serial_port(const CommParams& comm) {
  // Checked before the port is touched, so wrong settings never reach it.
  const host::LineSettings settings = checked_settings(comm, console_);
  serial_time_out_ = comm.time_out;
  port_ = &machine_.ports()[comm.port == 1 ? host::PortName::com1 : host::PortName::com2];
  if (!port_->present()) return false;
  port_->configure(settings);
  // Writes to the port directly, not through write_serial, so a refusal brings up the question
  // without waiting for the time out.
  retry_opening([this] { return !failed(port_->write(start_up_byte).error); });
  return true;
}

void OutputDevice::retry_opening(const std::function<bool()>& attempt) {
  // When the first attempt succeeds, no question was shown and the message row is left alone.
  if (attempt()) return;
  do {
    console_.ask_to_retry();
  } while (!attempt());
  console_.blank_message_row();
}

void OutputDevice::device_write(std::string_view bytes) {
  if (bytes.empty()) return;
  // A file name can also turn out to be a device, whose bytes are not held.
  if (file_ && !file_->is_device()) {
    held_ += bytes;
    if (held_.size() >= hold_limit) flush();
    return;
  }
  retry_writing([&] {
    const host::Written written = write_pass(bytes);
    // `bytes` is captured by reference, so a retry goes on behind what was taken: if 4 of 10 bytes
    // went out, the next pass sends the other 6 and none twice.
    bytes.remove_prefix(written.count);
    return written.error;
  });
}

host::Written OutputDevice::write_pass(std::string_view bytes) {
  if (file_) return file_->write(bytes);
  return kind_ == PortKind::serial ? write_serial(bytes) : port_->write(bytes);
}

/// The time out starts anew with every byte that the port refuses.
host::Written OutputDevice::write_serial(std::string_view bytes) {
  host::Written total = port_->write(bytes);
  for (auto refused_since = Clock::now(); failed(total.error);) {
    // Keeps the keyboard served while the port refuses bytes.
    console_.poll_key();
    const host::Written more = port_->write(bytes.substr(total.count));
    // The count adds up over all attempts, because device_write removes that many bytes from the
    // front.
    total = {total.count + more.count, more.error};
    if (more.count > 0) {
      refused_since = Clock::now();
    } else if (serial_time_out_ != no_time_out &&
               Clock::now() - refused_since > std::chrono::seconds(serial_time_out_)) {
      // The error stays in `total`, so retry_writing decides whether to ask or to end the run.
      break;
    }
  }
  return total;
}

DosError OutputDevice::write_held() {
  if (held_.empty()) return DosError::none;
  const host::Written written = file_->write(held_);
  // Only a device that is not ready keeps the unwritten rest for another pass. After any other
  // error everything is dropped, so that a later flush does not try it again.
  held_.erase(0, written.error == DosError::not_ready ? written.count : held_.size());
  return written.error;
}

void OutputDevice::retry_writing(const std::function<DosError()>& pass) {
  DosError error = pass();
  if (!failed(error)) return;
  // Also ends when a pass succeeds, which is why the error is tested once more below.
  for (; error == DosError::not_ready; error = pass()) console_.ask_to_retry();
  if (failed(error)) console_.fatal_error(write_failure);
  console_.blank_message_row();
  console_.show_plotting();
}

void OutputDevice::flush() {
  // Without a port the output is a file; for one that is a device nothing is held, and this does
  // nothing.
  retry_writing([this] { return port_ != nullptr ? port_->flush() : write_held(); });
}

void OutputDevice::close() {
  flush();
  // Closing can still report a failed write, so its result counts as one.
  if (file_ && failed(file_->close())) console_.fatal_error(write_failure);
}

void OutputDevice::give_up() {
  // A port or device is closed as usual. For a disk file the held bytes are dropped and the file
  // is let go without flushing them.
  if (!file_ || file_->is_device()) return close();
  held_.clear();
  file_.reset();
}

}  // namespace plot::plotter
