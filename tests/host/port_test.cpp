/*
 * Checks the host layer's ports against real ends: a plain file, a FIFO, a pseudo-terminal and
 * writes that are made to fail. A test sets up an Installation, makes a LocalMachine on it, writes
 * through a port and compares the count or error with what arrived at the other end. Two helpers
 * measure processor time around a write, so that the FIFO test can tell sleeping from spinning.
 * The last test runs the probe as a process of its own, for its exit code and log.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "rig/rig.h"

namespace {

using host::DosError;
using rig::Installation;
using rig::LocalMachine;
using std::chrono::microseconds;

// System time counts too, so a loop of system calls that fail at once shows up as work just like a
// loop in the program itself.
microseconds processor_time() {
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  const auto time = [](timeval value) {
    return std::chrono::seconds(value.tv_sec) + microseconds(value.tv_usec);
  };
  return time(used.ru_utime) + time(used.ru_stime);
}

/// What the write gave, and whether the processor was busy for most of the time it took.
std::pair<host::Written, std::string> written_idly(host::Port& port, std::string_view bytes) {
  const auto wall_start = std::chrono::steady_clock::now();
  const microseconds processor_start = processor_time();
  const host::Written written = port.write(bytes);
  const auto wall = std::chrono::steady_clock::now() - wall_start;
  // The limit is a quarter of the time that passed: a write that takes 200 ms is idle if it used
  // less than 50 ms of processor time.
  const bool idle = processor_time() - processor_start < wall / 4;
  return {written, (written.error == DosError::not_ready ? "not ready" : "ready") +
                       std::string(idle ? "" : ", busy")};
}

TEST(Port, FileIsAppendedToAlsoThroughDeviceNames) {
  const Installation site;
  site.write(site.printer(), "old ");
  {
    LocalMachine machine(site);
    EXPECT_EQ(machine.ports().printer().write("a\n").count, 2U);
    // Each name is also the text written, so the file shows which writes reached the printer:
    // "prn" and "LPT1:" do, while "NUL" reports success and leaves nothing.
    for (const char* const name : {"prn", "LPT1:", "NUL"}) {
      EXPECT_EQ(machine.disk().create(host::WritableName::own(name))->write(name).error,
                DosError::none);
    }
    // The open of AUX succeeds even though the port is not present; it is the write that fails.
    EXPECT_FALSE(machine.ports().auxiliary().present());
    EXPECT_EQ(machine.disk().create(host::WritableName::own("AUX"))->write("x").error,
              DosError::not_ready);
  }
  // The machine has ended with the inner scope, so the check does not depend on when the bytes
  // leave it.
  EXPECT_EQ(site.read(site.printer()), "old a\nprnLPT1:");
}

TEST(Port, FifoIsNotReadyUntilSomebodyReadsIt) {
  const Installation site;
  mkfifo(site.printer().c_str(), 0600);
  LocalMachine machine(site);
  host::Port& printer = machine.ports().printer();
  // In a child, so that a write that waited for ever fails at a deadline.
  const std::optional<std::string> answer = rig::answer_within(std::chrono::seconds(10), [&] {
    std::string said = printer.ready() ? "ready" : "not ready";
    const auto [nothing, alone] = written_idly(printer, "x");
    said += ", " + std::to_string(nothing.count) + " written, " + alone + "\n";

    // O_NONBLOCK lets this open return though no writer may have the FIFO open, and keeps the read
    // below from waiting.
    const host::Descriptor reader(open(site.printer().c_str(), O_RDONLY | O_NONBLOCK));
    said += printer.ready() ? "ready" : "not ready";
    // One MiB is more than a pipe holds by default, so the port can deliver a part at most and has
    // to report how much that was.
    std::string bytes(1 << 20, 'x');
    const auto [some, beside_a_reader] = written_idly(printer, bytes);
    const auto read_back = read(reader.get(), bytes.data(), bytes.size());
    said += some.count > 0 && read_back == static_cast<ssize_t>(some.count) ? ", some read"
                                                                            : ", not all read";
    return said + ", " + beside_a_reader;
  });
  EXPECT_EQ(answer.value_or("no answer"),
            "not ready, 0 written, not ready\nready, some read, not ready");
}

TEST(Port, SerialTerminalGetsItsLineSettingsAndTheBytesAsTheyAre) {
  Installation site;
  const host::Descriptor line(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  ASSERT_EQ(unlockpt(line.get()), 0);
  site.environment["WORKBENCH_COM2"] = ptsname(line.get());
  LocalMachine machine(site);
  host::Port& port = machine.ports()[host::PortName::com2];
  // A pseudo-terminal keeps the speed and the stop bits, but no parity or word length.
  using enum host::LineSettings::Parity;
  // The stop bits go from two to one and back to two, so CSTOPB must be cleared as well as set.
  const std::tuple<host::LineSettings, speed_t, tcflag_t> cases[] = {
      {{2400, even, 7, 2}, B2400, CSTOPB},
      {{9600, odd, 8, 1}, B9600, 0},
      {{110, none, 8, 2}, B110, CSTOPB},
  };
  for (const auto& [settings, speed, stop_bits] : cases) {
    port.configure(settings);
    termios modes{};
    ASSERT_EQ(tcgetattr(line.get(), &modes), 0);
    EXPECT_EQ(cfgetospeed(&modes), speed) << settings.baud_rate;
    EXPECT_EQ(modes.c_cflag & CSTOPB, stop_bits) << settings.baud_rate;
  }
  // Output processing would turn the newline into a carriage return and a newline, and five bytes
  // would arrive; the buffer of eight has room to show that.
  EXPECT_EQ(port.write("a\nb\t").count, 4U);
  std::string bytes(8, '\0');
  bytes.resize(static_cast<std::size_t>(read(line.get(), bytes.data(), bytes.size())));
  EXPECT_EQ(bytes, "a\nb\t");
}

TEST(Port, HeldBytesSurviveAFullDisk) {
  Installation site;
  LocalMachine machine(site);
  host::Port& printer = machine.ports().printer();
  // Five bytes get through before writes fail. The port still accepts all seven and holds the
  // rest, which the flush then cannot deliver.
  rig::Fault fault(site, {.call = rig::Call::write, .after = 5, .by_bytes = true});
  EXPECT_EQ(printer.write("abc").count + printer.write("defg").count, 7U);
  EXPECT_EQ(printer.flush(), DosError::not_ready);
  // While held bytes are stuck, a new write is refused with a count of 0. The caller can thus
  // repeat "h" after the fault is lifted, and it lands once, behind the held bytes.
  EXPECT_EQ(printer.write("h").count, 0U);
  fault.lift();
  EXPECT_EQ(printer.write("h").count, 1U);
  EXPECT_EQ(site.read(site.printer()), "abcdefgh");
}

TEST(Port, BytesThatCannotBeDeliveredAtTheEndFailTheProgram) {
  Installation site;
  const rig::Fault fault(site, {.call = rig::Call::write, .after = 1});
  const auto outcome = site.run({PROBE, "send", "a", "send", "b"});
  // The probe prints the counts and returns 0 whatever they are, so this exit code comes from the
  // host layer around it.
  EXPECT_EQ(outcome.exit_code, 2);
  EXPECT_THAT(outcome.log, testing::HasSubstr("could not be written"));
}

}  // namespace
