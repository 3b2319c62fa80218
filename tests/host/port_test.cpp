#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rig/rig.h"

namespace {

using host::DosError;
using rig::Installation;
using rig::LocalMachine;

TEST(Port, FileIsAppendedToAlsoThroughDeviceNames) {
  const Installation site;
  site.write(site.printer(), "old ");
  {
    LocalMachine machine(site);
    EXPECT_EQ(machine.ports().printer().write("a\n").count, 2U);
    for (const char* const name : {"prn", "LPT1:", "NUL"}) {
      EXPECT_EQ(machine.disk().create(name)->write(name).error, DosError::none);
    }
    EXPECT_FALSE(machine.ports().auxiliary().present());
    EXPECT_EQ(machine.disk().create("AUX")->write("x").error, DosError::not_ready);
  }
  EXPECT_EQ(site.read(site.printer()), "old a\nprnLPT1:");
}

TEST(Port, FifoIsNotReadyUntilSomebodyReadsIt) {
  const Installation site;
  mkfifo(site.printer().c_str(), 0600);
  LocalMachine machine(site);
  host::Port& printer = machine.ports().printer();
  EXPECT_FALSE(printer.ready());
  EXPECT_EQ(printer.write("x").error, DosError::not_ready);

  const host::Descriptor reader(open(site.printer().c_str(), O_RDONLY | O_NONBLOCK));
  EXPECT_TRUE(printer.ready());
  std::string bytes(1 << 20, 'x');
  const host::Written written = printer.write(bytes);
  EXPECT_EQ(written.error, DosError::not_ready);
  EXPECT_EQ(read(reader.get(), bytes.data(), bytes.size()), written.count);
}

TEST(Port, HeldBytesSurviveAFullDisk) {
  Installation site;
  LocalMachine machine(site);
  host::Port& printer = machine.ports().printer();
  rig::Fault fault(site, {.call = rig::Call::write, .after = 5, .by_bytes = true});
  EXPECT_EQ(printer.write("abc").count + printer.write("defg").count, 7U);
  EXPECT_EQ(printer.flush(), DosError::not_ready);
  EXPECT_EQ(printer.write("h").count, 0U);
  fault.lift();
  EXPECT_EQ(printer.write("h").count, 1U);
  EXPECT_EQ(site.read(site.printer()), "abcdefgh");
}

TEST(Port, BytesThatCannotBeDeliveredAtTheEndFailTheProgram) {
  Installation site;
  const rig::Fault fault(site, {.call = rig::Call::write, .after = 1});
  const auto outcome = site.run({PROBE, "send", "a", "send", "b"});
  EXPECT_EQ(outcome.exit_code, 2);
  EXPECT_THAT(outcome.log, testing::HasSubstr("could not be written"));
}

}  // namespace
