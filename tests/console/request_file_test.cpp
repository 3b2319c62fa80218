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

/// Another process opens the file as an upload program does and keeps it for a while.
TEST(RequestFile, WaitsAWhileForAnotherProgramThatHasTheFile) {
  enum class Hold { a_second, to_the_end };
  struct Case {
    dbase::OpenMode mode;
    Hold hold;
  };
  for (const auto& [mode, hold] : {Case{dbase::OpenMode::exclusive_by_record, Hold::a_second},
                                   Case{dbase::OpenMode::exclusive, Hold::a_second},
                                   Case{dbase::OpenMode::exclusive, Hold::to_the_end}}) {
    const rig::Installation site;
    const std::string file = dbf_files::requests({request("ONE", 'T'), request("TWO", 'F')});
    site.write("REQUEST.DBF", file);
    rig::LocalMachine machine(site);
    const pid_t holder = fork();
    if (holder == 0) {
      dbase::Library library(machine.disk());
      const auto held = library.dbf_open("REQUEST.DBF", dbase::OpenMode::exclusive);
      site.write("HELD", "");
      if (hold == Hold::a_second) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
      } else {
        rig::eventually([&] { return site.exists("DONE"); });
      }
      _exit(held && !failed(dbase::dbf_close(**held)) ? 0 : 1);
    }
    ASSERT_TRUE(rig::eventually([&] { return site.exists("HELD"); }));

    console::Console console(machine, console::StatusWait::buffered);
    std::string ids;
    const bool scanned = console::scan_requests(
        console, "REQUEST.DBF", mode,
        [&](dbase::DbfHandle&, std::int64_t, const dbase::Record& record) {
          ids += host::trim(record.data.substr(console::request_id_position, 4));
          return dbase::Status{};
        });
    site.write("DONE", "");
    if (hold == Hold::a_second) {
      EXPECT_TRUE(scanned);
      EXPECT_EQ(ids, "ONETWO");
      EXPECT_EQ(machine.log(), "");
    } else {
      EXPECT_FALSE(scanned);
      EXPECT_EQ(machine.log(), "REQUEST.DBF: Coud not use due to fundamental error:◄┘\n");
    }
    EXPECT_EQ(site.read("REQUEST.DBF"), file);
    int status = -1;
    waitpid(holder, &status, 0);
    EXPECT_EQ(status, 0);
  }
}

}  // namespace
