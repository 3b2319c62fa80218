/*
 * Runs the REQPURGE command against prepared copies of REQUEST.DBF and checks its log, its exit
 * code and the bytes it leaves behind. REQPURGE marks records as deleted when REQUEST_ID begins
 * with the given key, or when it is blank if no key is given. Each test builds its own
 * installation, puts a file in place, runs the command and compares the result. The later tests
 * add a competing program, an injected fault or a terminal around the same run.
 */
#include <csignal>

#include "console/dbase/library.h"
#include "dbf_files.h"
#include "rig/rig.h"
#include "whole_system.h"

namespace {

using dbf_files::request;
using dbf_files::undated;
using rig::Installation;

// Compared with the whole log, so it must match the program's output byte for byte.
const std::string fundamental_error = "REQUEST.DBF: Coud not use due to fundamental error:◄┘\n";

TEST(RequestPurge, ChangesOnlyDeletionFlagsAndTheDateOfAFileFromAnotherTool) {
  const std::string long_id(32, 'L');
  // The ids probe the matching: "ab-2" must not match "AB", " X" must not count as blank, and
  // long_id fills all 32 characters of the field.
  const std::vector<std::string> ids{"AB-1", "", "ab-2", "AB-3", long_id, " X"};
  const Installation site;
  // The installation's own file goes first, so that the copy written below with a lower-case
  // extension is the one the command has to find.
  site.remove("REQUEST.DBF");
  site.run(
      {"dbfcreate", "R.dbf", "-s", "HEAD", "16", "-s", "REQUEST_ID", "32", "-s", "REST", "75"});
  for (const std::string& id : ids) site.run({"dbfadd", "R.dbf", "AB", id, "AB"});
  const std::string made = site.read("R.dbf");
  ASSERT_EQ(host::get_u32(made, 4), ids.size());

  for (const auto& [command, purged] :
       std::vector<std::pair<rig::Command, std::vector<std::size_t>>>{
           {{"REQPURGE"}, {1}},
           {{"REQPURGE", long_id + "MORE"}, {4}},
           {{"REQPURGE", "AB"}, {0, 3}}}) {
    site.write("REQUEST.dbf", made);
    const auto outcome = site.run(command);
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.log, "");
    std::string expected = made;
    // The header takes 32 + 3 * 32 + 1 = 129 bytes and a record 1 + 16 + 32 + 75 = 124, its
    // deletion flag first. Record 3 therefore has its flag at 129 + 372 = 501.
    for (const std::size_t index : purged) expected[129 + 124 * index] = '*';
    EXPECT_EQ(undated(site.read("REQUEST.dbf")), undated(expected));
  }
  // The file still holds the result of the last command, "AB", which marked AB-3.
  EXPECT_THAT(site.run({"dbfdump", "REQUEST.dbf"}).log,
              testing::ContainsRegex("AB-3 +AB +\\(DELETED\\)\n"));
}

TEST(RequestPurge, SaysWhyItPurgedNothingAndLeavesTheFileAsItWas) {
  const std::string sound = dbf_files::requests({request("ONE", 'T'), request("TWO", 'T')});
  const auto not_found = [](const std::string& key) {
    return "No record with REQUEST_ID:" + key + " was found in REQUEST.DBF◄┘\n";
  };
  struct Case {
    std::string file, key, message;
  };
  for (const Case& c :
       {Case{sound, "NE", not_found("NE")},
        {sound, "", not_found("")},
        {dbf_files::requests({}), "ONE", not_found("ONE")},
        {dbf_files::table(47, {request("ONE", 'T').substr(0, 48)}), "ONE", not_found("ONE")},
        {sound.substr(0, sound.size() - 50), "ONE", fundamental_error},
        {std::string(30000, 'a'), "a", "REQUEST.DBF: File not valid DBF file◄┘\n"}}) {
    const Installation site;
    site.write("REQUEST.DBF", c.file);
    const auto outcome = site.run({"REQPURGE", c.key});
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.log, c.message);
    // Compared without undated, so even the date in the header must stay when nothing is purged.
    EXPECT_EQ(site.read("REQUEST.DBF"), c.file);
  }
}

TEST(RequestPurge, IsKeptOutWhileAnotherProgramHasTheFile) {
  const Installation site;
  const std::string before = site.read("REQUEST.DBF");
  rig::LocalMachine machine(site);
  dbase::Library library(machine.disk());
  // Even a shared open by the other program keeps REQPURGE out.
  for (const auto mode : {dbase::OpenMode::exclusive, dbase::OpenMode::shared}) {
    dbase::DbfHandle& file = **library.dbf_open("REQUEST.DBF", mode);
    EXPECT_EQ(site.run({"REQPURGE"}).log, fundamental_error);
    // The handle must be closed before the next round opens the file in the other mode.
    EXPECT_FALSE(failed(dbase::dbf_close(file)));
  }
  EXPECT_EQ(site.read("REQUEST.DBF"), before);
}

TEST(RequestPurge, WaitsOnWhenAnotherProgramLetsGoOfTheFileRightAfterItsOpenFailed) {
  const std::string before = dbf_files::requests({request("DONE", 'T'), request("", 'T')});
  const std::string purged = dbf_files::requests({request("DONE", 'T'), request("", 'T', '*')});
  whole_system::for_each_round(3, [&](std::mt19937& dice) {
    Installation site;
    site.write("REQUEST.DBF", before);
    rig::LocalMachine machine(site);
    dbase::Library library(machine.disk());
    const auto mode =
        whole_system::below(dice, 2) == 0 ? dbase::OpenMode::exclusive : dbase::OpenMode::shared;
    dbase::DbfHandle& other = **library.dbf_open("REQUEST.DBF", mode);
    {
      // REQPURGE stops as it opens the file a second time, to see why the first open failed;
      // meanwhile the other program lets go of it.
      const rig::Fault fault(site, {.call = rig::Call::open,
                                    .file = "REQUEST.DBF",
                                    .after = 1,
                                    .kill = true,
                                    .signal = SIGSTOP});
      whole_system::Run purge(site, {"REQPURGE"}, "");
      const auto outcome = whole_system::go_on_after_stop(
          fault, purge, dice, [&] { EXPECT_FALSE(failed(dbase::dbf_close(other))); });
      // No outcome means the expected stop and resumption did not come about, so there is nothing
      // to check.
      ASSERT_TRUE(outcome);
      EXPECT_EQ(outcome->exit_code, 0);
      EXPECT_EQ(outcome->log, "");
    }
    EXPECT_EQ(undated(site.read("REQUEST.DBF")), undated(purged));
  });
}

TEST(RequestPurge, ReportsAFailedWriteAndKeepsWhatItHadMarked) {
  Installation site;
  site.write("REQUEST.DBF", dbf_files::requests({request("A1", 'T'), request("A2", 'T')}));
  // The first write goes through and the second fails. As the dates are compared too, that first
  // write must be the flag of A1.
  const rig::Fault fault(site, {.call = rig::Call::write, .file = "REQUEST.DBF", .after = 1});
  EXPECT_EQ(site.run({"REQPURGE", "A"}).log, "REQUEST.DBF: Disk write failure◄┘\n");
  EXPECT_EQ(site.read("REQUEST.DBF"),
            dbf_files::requests({request("A1", 'T', '*'), request("A2", 'T')}));
}

TEST(RequestPurge, ItsLongestMessageFitsATerminalOf24Rows) {
  const Installation site;
  site.write("REQUEST.DBF", dbf_files::requests({}));
  rig::Terminal terminal(site, {"REQPURGE"}, {.rows = 24});
  ASSERT_TRUE(terminal.shows(23, "DBF◄┘"));
  // The row is exactly full: 26 + 32 + 22 = 80 characters, which pushes "DBF" onto row 23, the
  // last one counting from 0. Without a key, the message shows 32 blanks in its place.
  EXPECT_EQ(terminal.row(22),
            "No record with REQUEST_ID:" + std::string(32, ' ') + " was found in REQUEST.");
  terminal.type(rig::key::enter);
  EXPECT_EQ(terminal.exit_code(), 0);
  EXPECT_THAT(terminal.text(), testing::Not(testing::HasSubstr("DBF")));
}

}  // namespace
