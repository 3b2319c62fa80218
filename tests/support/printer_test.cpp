// Reports of several programs at one printer.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <memory>
#include <thread>

#include "rig/design.h"
#include "rig/rig.h"

namespace {

using namespace rig::key;
using namespace std::chrono_literals;

const std::string all_entities = enter + "Y" + enter;
const rig::Command entity_report{"R2201", "C:\\PROGRAMS", "BL"};

/// The report on all entities of the sample, printed with the printer to itself.
std::string report_alone(const rig::Installation& site) {
  site.remove(site.printer());
  EXPECT_EQ(site.run(entity_report, all_entities).exit_code, 0);
  std::string report = site.read(site.printer());
  site.remove(site.printer());
  EXPECT_GT(report.size(), 8000U);
  return report;
}

/// A pipe of 4 KB behind the printer, and the end that reads it.
host::Descriptor small_pipe_as_printer(const rig::Installation& site) {
  EXPECT_EQ(mkfifo(site.printer().c_str(), 0600), 0);
  host::Descriptor pipe(open(site.printer().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  EXPECT_GE(fcntl(pipe.get(), F_SETPIPE_SZ, 4096), 0);
  return pipe;
}

TEST(SharedPrinter, ReportsOfThreeProgramsComeOutWholeOneAfterAnother) {
  rig::Installation site;
  const std::string alone = report_alone(site);
  // A small pipe read slowly keeps each report at the printer long enough for the others to
  // arrive while it prints.
  const host::Descriptor pipe = small_pipe_as_printer(site);
  ASSERT_TRUE(pipe);

  for (int round = 0; round < 3; ++round) {
    std::vector<host::Descriptor> scripts;
    std::vector<std::unique_ptr<rig::Process>> reports;
    const host::Descriptor log(open("/dev/null", O_WRONLY | O_CLOEXEC));
    for (int n = 0; n < 3; ++n) {
      const auto keys = site.scratch() / ("keys" + std::to_string(n));
      site.write(keys, all_entities);
      scripts.emplace_back(open(keys.c_str(), O_RDONLY | O_CLOEXEC));
      reports.push_back(
          std::make_unique<rig::Process>(site, entity_report, scripts.back().get(), log.get()));
    }

    std::string printed;
    const auto running = [&] {
      return std::ranges::any_of(reports, [](auto& report) { return !report->exit_code(); });
    };
    std::array<char, 512> bytes{};
    for (bool more = true; more;) {
      more = running();
      for (ssize_t count = 0; (count = read(pipe.get(), bytes.data(), bytes.size())) > 0;) {
        printed.append(bytes.data(), static_cast<std::size_t>(count));
        if (more) break;
      }
      if (more) std::this_thread::sleep_for(5ms);
    }
    for (auto& report : reports) EXPECT_EQ(report->wait(), 0);
    ASSERT_EQ(printed.size(), 3 * alone.size());
    EXPECT_TRUE(printed == alone + alone + alone) << "round " << round;
  }
}

TEST(SharedPrinter, AReportThatIsKilledGivesThePrinterUp) {
  rig::Installation site;
  const std::string alone = report_alone(site);
  const host::Descriptor pipe = small_pipe_as_printer(site);
  ASSERT_TRUE(pipe);
  const auto keys = site.scratch() / "keys";
  site.write(keys, all_entities);
  const host::Descriptor script(open(keys.c_str(), O_RDONLY | O_CLOEXEC));
  const host::Descriptor log(open("/dev/null", O_WRONLY | O_CLOEXEC));
  rig::Process killed(site, entity_report, script.get(), log.get());
  // The pipe that nobody reads fills up in the middle of the first page.
  ASSERT_TRUE(rig::eventually([&] {
    int waiting = 0;
    return ioctl(pipe.get(), FIONREAD, &waiting) == 0 && waiting > 2048;
  }));
  killed.signal(SIGKILL);
  EXPECT_EQ(killed.wait(), 128 + SIGKILL);

  std::array<char, 4096> bytes{};
  while (read(pipe.get(), bytes.data(), bytes.size()) > 0) {
  }
  ASSERT_EQ(fcntl(pipe.get(), F_SETPIPE_SZ, 65536), 65536);
  EXPECT_EQ(site.run(entity_report, all_entities).exit_code, 0);
  std::string printed;
  for (ssize_t count = 0; (count = read(pipe.get(), bytes.data(), bytes.size())) > 0;) {
    printed.append(bytes.data(), static_cast<std::size_t>(count));
  }
  EXPECT_TRUE(printed == alone);
}

// A report that waits in a write for its printer to take more holds no read of the design, so
// another program's change goes through at once, without waiting for the report.
TEST(SharedPrinter, AReportThatWaitsForItsPrinterHoldsUpNoChangeOfTheDesign) {
  rig::Installation site;
  const std::string alone = report_alone(site);
  const host::Descriptor pipe = small_pipe_as_printer(site);
  rig::Terminal report(site, entity_report);
  ASSERT_TRUE(report.shows("F2"));
  report.type(all_entities);
  // Full, and left so for a moment: the report waits in a write.
  const auto waiting = [&] {
    int before = 0;
    int after = 0;
    ioctl(pipe.get(), FIONREAD, &before);
    std::this_thread::sleep_for(50ms);
    ioctl(pipe.get(), FIONREAD, &after);
    return before > 3000 && before == after;
  };
  ASSERT_TRUE(rig::eventually(waiting));
  // The shell waits for no reader at all.
  rig::sql(site, "UPDATE system_default SET value = 'PURCHASING' WHERE key = 'ADDFD';");
  EXPECT_THAT(report.row(22), testing::Not(testing::HasSubstr("check the printer")))
      << "the write gave up first";

  std::string printed;
  std::array<char, 4096> bytes{};
  for (const auto end = std::chrono::steady_clock::now() + 30s;
       !report.process().exit_code() && std::chrono::steady_clock::now() < end;) {
    for (ssize_t count = 0; (count = read(pipe.get(), bytes.data(), bytes.size())) > 0;) {
      printed.append(bytes.data(), static_cast<std::size_t>(count));
    }
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(report.exit_code(), 0);
  for (ssize_t count = 0; (count = read(pipe.get(), bytes.data(), bytes.size())) > 0;) {
    printed.append(bytes.data(), static_cast<std::size_t>(count));
  }
  EXPECT_TRUE(printed == alone);
}

/// What another program's report does to the printer: it keeps it for itself.
struct PrinterInUse {
  explicit PrinterInUse(const rig::Installation& site)
      : file(open(site.printer().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)) {
    EXPECT_EQ(flock(file.get(), LOCK_EX | LOCK_NB), 0);
  }
  host::Descriptor file;
};

TEST(SharedPrinter, AReportWaitsForThePrinterOrGoesToTheScreen) {
  rig::Installation site;
  const std::string alone = report_alone(site);
  auto in_use = std::make_unique<PrinterInUse>(site);
  {
    rig::Terminal waiting(site, entity_report);
    ASSERT_TRUE(waiting.shows("F2"));
    waiting.type(all_entities);
    ASSERT_TRUE(waiting.shows(22, "Another report is at the printer. Waiting"));
    ASSERT_TRUE(waiting.shows(22, "(Esc - Output to screen)"));
    // The waiting report holds no read of the design: the shell waits for no reader at all.
    rig::sql(site, "UPDATE system_default SET value = 'PURCHASING' WHERE key = 'ADDFD';");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(site.read(site.printer()), "");
    in_use.reset();
    EXPECT_EQ(waiting.exit_code(), 0);
    EXPECT_TRUE(site.read(site.printer()) == alone);
  }

  site.remove(site.printer());
  in_use = std::make_unique<PrinterInUse>(site);
  rig::Terminal redirected(site, entity_report);
  ASSERT_TRUE(redirected.shows("F2"));
  redirected.type(all_entities);
  ASSERT_TRUE(redirected.shows(22, "Another report is at the printer"));
  redirected.type(escape);
  ASSERT_TRUE(redirected.shows(0, "OUTPUT REDIRECTED FROM PRINTER"));
  ASSERT_TRUE(redirected.shows(23, "to continue"));
  ASSERT_TRUE(redirected.shows("ENTITY DESCRIPTION"));
  redirected.type(escape);
  ASSERT_TRUE(redirected.stops_showing("Page     2"));
  // Through the rest of the entity on hand, the banner of the cancelled report and its message.
  ASSERT_TRUE(redirected.reaches([&] {
    redirected.type(enter);
    std::this_thread::sleep_for(20ms);
    return redirected.process().exit_code().has_value();
  }));
  EXPECT_EQ(redirected.exit_code(), 0);
  EXPECT_THAT(redirected.output(), testing::HasSubstr("Report cancelled by user"));
  EXPECT_EQ(site.read(site.printer()), "");
}

TEST(SharedPrinter, AReportWaitsWhileAPrinterIsBeingInstalled) {
  rig::Installation site;
  // What option B does while it installs a printer: it keeps the program directory, and PARAMS.DAT
  // holds the new codes before the new page length.
  const host::Descriptor installing(open(site.programs().c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_EQ(flock(installing.get(), LOCK_EX | LOCK_NB), 0);
  site.set_parameter("PI 065");
  const auto keys = site.scratch() / "keys";
  site.write(keys, all_entities);
  const host::Descriptor script(open(keys.c_str(), O_RDONLY | O_CLOEXEC));
  const host::Descriptor log(open("/dev/null", O_WRONLY | O_CLOEXEC));
  rig::Process report(site, entity_report, script.get(), log.get());
  std::this_thread::sleep_for(300ms);
  site.set_parameter("PI 066");
  site.set_parameter("PL 070");
  flock(installing.get(), LOCK_UN);
  EXPECT_EQ(report.wait(), 0);
  const std::string printed = site.read(site.printer());
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.front(), 'B');
  EXPECT_TRUE(printed == report_alone(site)) << "with the new printer's codes and page length";
}

}  // namespace
