/*
 * Checks that a scan of the request file waits for another process that has the file, and gives up
 * with a message if that lasts too long. A forked holder opens the file exclusively and signals
 * through HELD; the parent then scans and writes DONE.
 */
#include "console/request_file.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "console/console.h"
#include "dbf_files.h"
#include "rig/rig.h"

namespace {

using dbf_files::request;

// One hold ends while the scan still waits; the other outlasts it.
enum class Hold { a_second, until_done };

/// Another process, which opens the file as an upload program does and keeps it for a while. It
/// has the file when this returns.
pid_t start_holder(const rig::Installation& site, rig::LocalMachine& machine, Hold hold) {
  const pid_t holder = fork();
  if (holder != 0) {
    EXPECT_TRUE(rig::eventually([&] { return site.exists("HELD"); }));
    return holder;
  }
  dbase::Library library(machine.disk());
  const auto held = library.dbf_open("REQUEST.DBF", dbase::OpenMode::exclusive);
  // Written even if the open failed, so the parent goes on and learns of the failure from the exit
  // code.
  site.write("HELD", "");
  if (hold == Hold::a_second) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
  } else {
    rig::eventually([&] { return site.exists("DONE"); });
  }
  _exit(held && !failed(dbase::dbf_close(**held)) ? 0 : 1);
}

// Gives 0 only if the holder exited with code 0; the -1 remains if waiting for it fails.
int wait_for(pid_t holder) {
  int status = -1;
  waitpid(holder, &status, 0);
  return status;
}

/// The first four characters of each REQUEST_ID, or nothing when the scan failed.
std::optional<std::string> scanned_ids(rig::LocalMachine& machine, dbase::OpenMode mode) {
  console::Console console(machine, console::StatusWait::buffered);
  std::string ids;
  const auto note = [&](dbase::DbfHandle&, std::int64_t, const dbase::Record& record) {
    ids += host::trim(record.data.substr(console::request_id_position, 4));
    // A good status lets the scan go on to the next record.
    return dbase::Status{};
  };
  if (!console::scan_requests(console, "REQUEST.DBF", mode, note)) return std::nullopt;
  return ids;
}

TEST(RequestFile, WaitsAWhileForAnotherProgramThatHasTheFile) {
  struct Case {
    dbase::OpenMode mode;
    Hold hold;
    std::optional<std::string> ids;
    std::string log;
  };
  for (const Case& c : {Case{dbase::OpenMode::exclusive_by_record, Hold::a_second, "ONETWO", ""},
                        Case{dbase::OpenMode::exclusive, Hold::a_second, "ONETWO", ""},
                        Case{dbase::OpenMode::exclusive, Hold::until_done, std::nullopt,
                             "REQUEST.DBF: Coud not use due to fundamental error:◄┘\n"}}) {
    const rig::Installation site;
    const std::string file = dbf_files::requests({request("ONE", 'T'), request("TWO", 'F')});
    site.write("REQUEST.DBF", file);
    rig::LocalMachine machine(site);
    const pid_t holder = start_holder(site, machine, c.hold);

    EXPECT_EQ(scanned_ids(machine, c.mode), c.ids);
    // Releases the holder only after the scan has given up.
    site.write("DONE", "");
    EXPECT_EQ(machine.log(), c.log);
    // The date is included, so neither the holder nor the scan may have stamped the file.
    EXPECT_EQ(site.read("REQUEST.DBF"), file);
    EXPECT_EQ(wait_for(holder), 0);
  }
}

}  // namespace
