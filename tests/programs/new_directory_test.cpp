#include <filesystem>

#include "rig/rig.h"
#include "setup/q57_directories.h"

namespace {

using namespace rig::key;
using testing::ElementsAre;
using testing::HasSubstr;

const rig::Command q57{ANSWER_PARENT, "q57", "C:\\PROGRAMS"};
const std::string any_key = " ";

TEST(NewDirectory, IsMadeUnderTheRootAndAnswered) {
  const rig::Installation site;
  rig::Terminal terminal(site, q57);
  ASSERT_TRUE(terminal.shows(3, "C:\\"));
  terminal.type("orders" + enter + "Mail orders" + enter);
  EXPECT_TRUE(terminal.shows("<C:\\ORDERS>"));
  EXPECT_EQ(terminal.exit_code(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(site.root() / "ORDERS"));
  EXPECT_EQ(site.read("NEWDIR.XMT"), rig::dos("C:\\ORDERS\nMail orders\n"));
}

TEST(NewDirectory, ItsNoteIsAFileOfTheDesignDirectoryAndNotWrittenThroughALink) {
  const rig::Installation site;
  const auto outside = site.scratch() / "outside";
  site.write(outside, "kept");
  std::filesystem::create_symlink(outside, site.path("NEWDIR.XMT"));
  EXPECT_EQ(site.run(q57, ctrl_backspace + "C:\\LINKED" + f9).exit_code, 0);
  EXPECT_EQ(site.read(outside), "kept");
  EXPECT_FALSE(std::filesystem::is_symlink(site.path("NEWDIR.XMT")));
  EXPECT_EQ(site.read("NEWDIR.XMT"), rig::dos("C:\\LINKED\n\n"));
}

TEST(NewDirectory, IsMadeOnADiskWithTerabytesFree) {
  rig::Installation site;
  const rig::Fault large_disk(site, {.call = rig::Call::space});
  const rig::Outcome outcome = site.run(q57, ctrl_backspace + "C:\\ARCHIVE" + f9);
  EXPECT_THAT(outcome.log, HasSubstr("<C:\\ARCHIVE>"));
  EXPECT_TRUE(std::filesystem::is_directory(site.root() / "ARCHIVE"));
}

TEST(NewDirectory, RefusesWhatIsNoFreeNameUnderARoot) {
  const rig::Installation site;
  site.write("../Taken", "");
  const std::string unsuitable = "Use the form C:\\NAME";
  for (const auto& [path, message] : std::map<std::string, std::string>{
           {"C:\\", unsuitable},
           {"C:NEW", unsuitable},
           {"C:\\SAMPLE\\A", unsuitable},
           {"\\NINECHARS", unsuitable},
           {"Q:\\NEW", unsuitable},
           {"C:\\SAMPLE", "exists already"},
           {"C:\\TAKEN", "exists already"},
       }) {
    const rig::Outcome outcome = site.run(q57, ctrl_backspace + path + f9 + any_key + escape);
    EXPECT_THAT(outcome.log, HasSubstr(message)) << path;
    EXPECT_THAT(outcome.log, HasSubstr("<>")) << path;
    EXPECT_EQ(outcome.exit_code, 0) << path;
  }
  EXPECT_THAT(site.run(q57, "new" + tab + "Not wanted" + escape).log, HasSubstr("<>"));
  EXPECT_THAT(site.names(site.root()), ElementsAre("PROGRAMS", "SAMPLE", "Taken"));
  EXPECT_FALSE(site.exists("NEWDIR.XMT"));
  EXPECT_THAT(site.run({"q57", "C:\\PROGRAMS"}).log,
              HasSubstr("Invalid number of parameters supplied."));
}

TEST(NewDirectory, KeepsTheValuesAfterAFailureAndAnswersWithoutItsNote) {
  rig::Installation site;
  // No search finds a link that leads nowhere, but its name is taken.
  std::filesystem::create_symlink("nowhere", site.root() / "LINK");
  EXPECT_THAT(site.run(q57, "link" + tab + "Kept" + enter + any_key + "1" + f9).log,
              HasSubstr("could not be created"));
  EXPECT_EQ(site.read("NEWDIR.XMT"), rig::dos("C:\\LINK1\nKept\n"));

  site.remove("NEWDIR.XMT");
  std::filesystem::create_directory(site.path("NEWDIR.XMT"));
  site.environment["WORKBENCH_DRIVE_D"] = site.scratch();
  EXPECT_THAT(site.run(q57, ctrl_backspace + "d:\\other" + f9).log, HasSubstr("<D:\\OTHER>"));
  EXPECT_TRUE(site.exists(site.scratch() / "OTHER"));
}

TEST(NewDirectory, RemovalStopsAtAFileThatStays) {
  rig::Installation site;
  for (const std::string name : {"A.DAT", "b", "C.DAT"}) site.write("../OLD/" + name, "");
  rig::Fault fault(site, {.call = rig::Call::remove, .file = "b", .error = EACCES});
  rig::LocalMachine machine(site);
  support::Library library(machine, support::brindleaf);
  library.start("C:\\PROGRAMS");

  EXPECT_EQ(setup::ND_REMOVEDIR(library, "C:\\OLD"), host::DosError::access_denied);
  EXPECT_THAT(site.names("../OLD"), ElementsAre("C.DAT", "b"));
  fault.lift();
  EXPECT_EQ(setup::ND_REMOVEDIR(library, "C:\\OLD"), host::DosError::none);
  EXPECT_FALSE(site.exists("../OLD"));
  EXPECT_EQ(machine.row(14), "");
}

}  // namespace
