/*
 * Runs q57 in made-up installations and checks the directory it makes, its answer in the log and
 * the note NEWDIR.XMT. Keys come as one script or are typed into a terminal, and the tests of
 * stopped and simultaneous runs compare the files of the whole site with an expected map. A power
 * cut is played by cut_at, which kills a run at a chosen call; the site then goes to a second run.
 * Simultaneous runs are started while the test holds a lock on the root directory, and closing its
 * descriptor lets them go on.
 */
#include <fcntl.h>
#include <sys/file.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "rig/rig.h"
#include "setup/q57_directories.h"
#include "whole_system.h"

namespace {

using namespace rig::key;
using testing::ElementsAre;
using testing::HasSubstr;
using whole_system::Files;

// The answer is looked for in the log between angle brackets: <C:\ORDERS> after success, <> when
// nothing was made.
const rig::Command q57{ANSWER_PARENT, "q57", "C:\\PROGRAMS"};
const std::string any_key = " ";

/// Of a run that is stopped by a power cut: no menu waits for its answer.
const rig::Command q57_alone{"q57", "C:\\PROGRAMS", "x"};

const std::string archive = ctrl_backspace + "C:\\ARCHIVE";

// Tab leads from the path to the description, and f9 ends the form from either field. The note of
// archive_with("Run 7") is then the line C:\ARCHIVE and the line Run 7.
std::string archive_with(const std::string& description) {
  return archive + tab + description + f9;
}

/// Runs a program to its end, or kills it after its time and fails.
rig::Outcome run_for_seconds(whole_system::Run& run) {
  constexpr std::chrono::seconds limit{20};
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool killed = false;
  // The callback does nothing before the deadline or after the kill, so however often it is called
  // there is one failure and one SIGKILL. The wait then ends by itself, because the process is
  // gone.
  run.process().wait([&] {
    if (killed || std::chrono::steady_clock::now() < deadline) return;
    ADD_FAILURE() << "still running after " << limit.count() << " s";
    run.process().signal(SIGKILL);
    killed = true;
  });
  return run.finish();
}

// The time limit starts here together with the run. Tests that start several runs first use the
// other overload, where it starts only when a run's outcome is collected.
rig::Outcome run_for_seconds(const rig::Installation& site, const rig::Command& command,
                             const std::string& keys) {
  whole_system::Run run(site, command, keys);
  return run_for_seconds(run);
}

/// Cuts the power at the first call of the rule.
void cut_at(rig::Installation& site, const rig::FaultRule& call, const std::string& keys) {
  // The caller's rule says only which call is meant; the copy adds that the process dies there.
  rig::FaultRule cut = call;
  cut.kill = true;
  const rig::Fault fault(site, cut);
  // Only q57 is to be stopped, not the test.
  rig::use_fault_plan(nullptr);
  // A death by SIGKILL is reported as 128 + 9 = 137, so a q57 that survived the call and ended
  // normally fails here.
  EXPECT_EQ(run_for_seconds(site, q57_alone, keys).exit_code, 128 + SIGKILL);
  EXPECT_TRUE(fault.struck()) << "no such call";
}

/// Without the files that were to take the place of others, which a power cut leaves for good.
Files without_replacements(Files files) {
  // Matches the whole path: eight upper-case hex digits and .$$$ directly in SAMPLE, such as
  // SAMPLE/0A1B2C3D.$$$. Other leftovers stay in the map and make the comparison fail.
  static const std::regex replacement(R"(SAMPLE/[0-9A-F]{8}\.\$\$\$)");
  std::erase_if(files, [](const auto& file) { return std::regex_match(file.first, replacement); });
  return files;
}

// The cut run and the one after it each draw their own text, so that the note shows whose
// description it holds.
std::string drawn_description(std::mt19937& dice) {
  return "Run " + std::to_string(whole_system::below(dice, 10'000));
}

TEST(NewDirectory, IsMadeUnderTheRootAndAnswered) {
  const rig::Installation site;
  rig::Terminal terminal(site, q57);
  ASSERT_TRUE(terminal.shows(3, "C:\\"));
  terminal.type("orders" + enter + "Mail orders" + enter);
  EXPECT_TRUE(terminal.shows("<C:\\ORDERS>"));
  EXPECT_EQ(terminal.exit_code(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(site.root() / "ORDERS"));
  // The note has two lines, path and description. The typed "orders" has become upper case in it
  // and on the disk.
  EXPECT_EQ(site.read("NEWDIR.XMT"), rig::dos("C:\\ORDERS\nMail orders\n"));
}

TEST(NewDirectory, ItsNoteIsAFileOfTheDesignDirectoryAndNotWrittenThroughALink) {
  const rig::Installation site;
  const auto outside = site.scratch() / "outside";
  site.write(outside, "kept");
  std::filesystem::create_symlink(outside, site.path("NEWDIR.XMT"));
  // The note has to replace the link itself. Writing through it would change the file outside the
  // design directory.
  EXPECT_EQ(site.run(q57, ctrl_backspace + "C:\\LINKED" + f9).exit_code, 0);
  EXPECT_EQ(site.read(outside), "kept");
  EXPECT_FALSE(std::filesystem::is_symlink(site.path("NEWDIR.XMT")));
  // An empty description still has its line, hence the two line ends.
  EXPECT_EQ(site.read("NEWDIR.XMT"), rig::dos("C:\\LINKED\n\n"));
}

TEST(NewDirectory, IsMadeOnADiskWithTerabytesFree) {
  rig::Installation site;
  // A count of terabytes in bytes does not fit into 32 bits; cut down to them, it could pass for a
  // full disk.
  const rig::Fault large_disk(site, {.call = rig::Call::space});
  const rig::Outcome outcome = site.run(q57, ctrl_backspace + "C:\\ARCHIVE" + f9);
  EXPECT_THAT(outcome.log, HasSubstr("<C:\\ARCHIVE>"));
  EXPECT_TRUE(std::filesystem::is_directory(site.root() / "ARCHIVE"));
}

TEST(NewDirectory, RefusesWhatIsNoFreeNameUnderARoot) {
  const rig::Installation site;
  // The path leads from the design directory up to the root. This is a plain file in mixed case,
  // so C:\TAKEN must be refused although the spelling differs and no directory has the name.
  site.write("../Taken", "");
  const std::string unsuitable = "Use the form C:\\NAME";
  // The unsuitable ones are, among others, a root without a name, a path without its backslash,
  // one of two levels and a name of nine characters where eight are allowed.
  for (const auto& [path, message] : std::map<std::string, std::string>{
           {"C:\\", unsuitable},
           {"C:NEW", unsuitable},
           {"C:\\SAMPLE\\A", unsuitable},
           {"\\NINECHARS", unsuitable},
           {"Q:\\NEW", unsuitable},
           {"C:\\SAMPLE", "exists already"},
           {"C:\\TAKEN", "exists already"},
       }) {
    // The first key puts the message away and escape leaves the form. Giving up answers <> and
    // still exits with 0.
    const rig::Outcome outcome = site.run(q57, ctrl_backspace + path + f9 + any_key + escape);
    EXPECT_THAT(outcome.log, HasSubstr(message)) << path;
    EXPECT_THAT(outcome.log, HasSubstr("<>")) << path;
    EXPECT_EQ(outcome.exit_code, 0) << path;
  }
  EXPECT_THAT(site.run(q57, "new" + tab + "Not wanted" + escape).log, HasSubstr("<>"));
  // The runs above share one site, so a directory made by any of them would show up here.
  EXPECT_THAT(site.names(site.root()), ElementsAre("PROGRAMS", "SAMPLE", "Taken"));
  EXPECT_FALSE(site.exists("NEWDIR.XMT"));
  EXPECT_THAT(site.run({"q57", "C:\\PROGRAMS"}).log,
              HasSubstr("Invalid number of parameters supplied."));
}

TEST(NewDirectory, KeepsTheValuesAfterAFailureAndAnswersWithoutItsNote) {
  rig::Installation site;
  // No search finds a link that leads nowhere, but its name is taken.
  std::filesystem::create_symlink("nowhere", site.root() / "LINK");
  // The second enter tries to make C:\LINK and fails. After the message the typed 1 is added to
  // the path that was kept, and f9 makes C:\LINK1 with the old description.
  EXPECT_THAT(site.run(q57, "link" + tab + "Kept" + enter + any_key + "1" + f9).log,
              HasSubstr("could not be created"));
  EXPECT_EQ(site.read("NEWDIR.XMT"), rig::dos("C:\\LINK1\nKept\n"));

  site.remove("NEWDIR.XMT");
  // A directory under the note's name cannot be replaced by a file, so the note fails while the
  // answer must still come.
  std::filesystem::create_directory(site.path("NEWDIR.XMT"));
  site.environment["WORKBENCH_DRIVE_D"] = site.scratch();
  EXPECT_THAT(site.run(q57, ctrl_backspace + "d:\\other" + f9).log, HasSubstr("<D:\\OTHER>"));
  EXPECT_TRUE(site.exists(site.scratch() / "OTHER"));
}

TEST(NewDirectory, IsFinishedByTheNextRunWithTheSameAnswerAfterAPowerCutAtAnyStep) {
  using rig::Call;
  struct Step {
    std::string before;
    rig::FaultRule call;
  };
  // The process dies before the call of the rule, so what the text names has not happened yet. The
  // directory is made under another name first and becomes ARCHIVE by a rename.
  std::vector<Step> steps{
      {"its journal is whole", {.call = Call::rename, .file = "NEWDIR-C-ARCHIVE.XMT"}},
      {"it is made", {.call = Call::mkdir}},
      {"its note is written", {.call = Call::open, .file = "MAKING.XMT"}},
      {"it takes its name", {.call = Call::rename, .file = "ARCHIVE"}},
      {"its journal goes", {.call = Call::remove, .file = "NEWDIR-C-ARCHIVE.XMT"}},
      {"NEWDIR.XMT takes its name", {.call = Call::rename, .file = "NEWDIR.XMT"}},
      {"its note goes", {.call = Call::remove, .file = "MAKING.XMT"}},
  };
  whole_system::for_each_round(1, [&](std::mt19937& dice) {
    std::ranges::shuffle(steps, dice);
    for (const Step& step : steps) {
      SCOPED_TRACE("a power cut before " + step.before);
      rig::Installation site;
      const Files before = whole_system::files(site);
      cut_at(site, step.call, archive_with(drawn_description(dice)));

      const std::string description = drawn_description(dice);
      const rig::Outcome later = run_for_seconds(site, q57, archive_with(description));
      EXPECT_THAT(later.log, HasSubstr("<C:\\ARCHIVE>"));
      EXPECT_EQ(later.exit_code, 0);
      // Nothing else may differ from the start, so the journal, MAKING.XMT and the directory under
      // its first name must be gone too. The note must hold the later description, not that of the
      // cut run.
      Files made = before;
      made["ARCHIVE/"] = "";
      made["SAMPLE/NEWDIR.XMT"] = rig::dos("C:\\ARCHIVE\n" + description + "\n");
      whole_system::expect_same(without_replacements(whole_system::files(site)), made);
    }
  });
}

TEST(NewDirectory, RefusesADirectoryThatNoStoppedRunOfThisDesignLeft) {
  using rig::Call;
  const auto by_hand = [](rig::Installation& site) {
    std::filesystem::create_directory(site.root() / "ARCHIVE");
  };
  // Each case leaves an ARCHIVE that the next run must not take for its own, even where a journal
  // of its own design speaks of that name.
  const std::map<std::string, std::function<void(rig::Installation&)>> cases{
      {"made by hand", by_hand},
      {"made by hand after a power cut before a run made its own",
       [&](rig::Installation& site) {
         cut_at(site, {.call = Call::mkdir}, archive_with("Cut"));
         by_hand(site);
       }},
      {"made by hand after a power cut before a run gave its own that name",
       [&](rig::Installation& site) {
         cut_at(site, {.call = Call::rename, .file = "ARCHIVE"}, archive_with("Cut"));
         by_hand(site);
       }},
      {"left by a power cut in a run of another design",
       [](rig::Installation& site) {
         // The run is cut after ARCHIVE has got its name, so no directory is made by hand here.
         // The working directory is set back because the run under test must belong to SAMPLE.
         site.working_directory = site.root() / "OTHER";
         cut_at(site, {.call = Call::rename, .file = "NEWDIR.XMT"}, archive_with("Other"));
         site.working_directory = site.root() / "SAMPLE";
       }},
  };
  for (const auto& [name, prepare] : cases) {
    SCOPED_TRACE(name);
    rig::Installation site;
    std::filesystem::copy(site.working_directory, site.root() / "OTHER");
    prepare(site);
    // Taken after the preparation: the refused run must also leave alone what the cut run left
    // behind.
    const Files before = whole_system::files(site);
    const rig::Outcome outcome = run_for_seconds(site, q57, archive + f9 + any_key + escape);
    EXPECT_THAT(outcome.log, HasSubstr("exists already"));
    EXPECT_THAT(outcome.log, HasSubstr("<>"));
    whole_system::expect_same(whole_system::files(site), before);
  }
}

TEST(NewDirectory, OfTwoRunsWithTheSameAnswerAtOnceOneMakesItAndTheOtherIsRefused) {
  for (const bool two_designs : {false, true}) {
    SCOPED_TRACE(two_designs ? "from two designs" : "from one design");
    whole_system::for_each_round(10, [&](std::mt19937& dice) {
      rig::Installation site;
      std::filesystem::copy(site.working_directory, site.root() / "OTHER");
      const Files before = whole_system::files(site);
      // Another q57 at work on the drive keeps them both waiting for a while, so that each may
      // have found the name free.
      host::Descriptor root(open(site.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      // With LOCK_NB a lock that is already taken fails the test instead of hanging it.
      ASSERT_EQ(flock(root.get(), LOCK_EX | LOCK_NB), 0);
      whole_system::Run first(site, q57, archive + f9);
      std::this_thread::sleep_for(std::chrono::milliseconds(whole_system::below(dice, 50)));
      if (two_designs) site.working_directory = site.root() / "OTHER";
      whole_system::Run second(site, q57, archive + f9);
      std::this_thread::sleep_for(std::chrono::milliseconds(whole_system::below(dice, 200)));
      // Assigning an empty descriptor closes the directory, and that gives up the lock.
      root = {};

      const std::array outcomes{run_for_seconds(first), run_for_seconds(second)};
      const auto made = [](const rig::Outcome& outcome) {
        return outcome.log.find("<C:\\ARCHIVE>") != std::string::npos;
      };
      ASSERT_EQ(std::ranges::count_if(outcomes, made), 1) << outcomes[0].log << "\n"
                                                          << outcomes[1].log;
      const bool first_made = made(outcomes[0]);
      const rig::Outcome& refused = outcomes[first_made ? 1 : 0];
      // Which message comes depends on whether the loser finds the name taken when it checks or
      // only when it makes the directory.
      EXPECT_THAT(refused.log,
                  testing::AnyOf(HasSubstr("exists already"), HasSubstr("could not be created")));
      // The message waits for a key, but the script ended with f9.
      EXPECT_EQ(refused.exit_code, host::exit_input_ended);

      Files expected = before;
      expected["ARCHIVE/"] = "";
      // The note lies in the winner's design: in OTHER only if there are two designs and the
      // second run won.
      expected[(two_designs && !first_made ? "OTHER" : "SAMPLE") + std::string("/NEWDIR.XMT")] =
          rig::dos("C:\\ARCHIVE\n\n");
      whole_system::expect_same(whole_system::files(site), expected);
    });
  }
}

TEST(NewDirectory, ManyRunsThatWaitForTheDriveEachMakeTheirOwn) {
  rig::Installation site;
  const Files before = whole_system::files(site);
  // Another program at work on the drive for longer than any one run takes keeps them all waiting,
  // and then they take their turns.
  host::Descriptor root(open(site.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_EQ(flock(root.get(), LOCK_EX | LOCK_NB), 0);
  constexpr int runs = 6;
  std::vector<std::unique_ptr<whole_system::Run>> started;
  for (int run = 0; run < runs; ++run) {
    started.push_back(std::make_unique<whole_system::Run>(
        site, q57, ctrl_backspace + "C:\\D" + std::to_string(run) + f9));
  }
  std::this_thread::sleep_for(std::chrono::seconds(6));
  root = {};

  for (int run = 0; run < runs; ++run) {
    const rig::Outcome outcome = run_for_seconds(*started[run]);
    EXPECT_THAT(outcome.log, HasSubstr("<C:\\D" + std::to_string(run) + ">")) << outcome.log;
  }
  Files expected = before;
  for (int run = 0; run < runs; ++run) expected["D" + std::to_string(run) + "/"] = "";
  // The runs share this note and the order of their turns is not fixed, so its content is left out
  // on both sides.
  expected.erase("SAMPLE/NEWDIR.XMT");
  Files after = whole_system::files(site);
  after.erase("SAMPLE/NEWDIR.XMT");
  whole_system::expect_same(after, expected);
}

TEST(NewDirectory, RemovalStopsAtAFileThatStays) {
  rig::Installation site;
  for (const std::string name : {"A.DAT", "b", "C.DAT"}) site.write("../OLD/" + name, "");
  rig::Fault fault(site, {.call = rig::Call::remove, .file = "b", .error = EACCES});
  rig::LocalMachine machine(site);
  support::Library library(machine, support::brindleaf);
  library.start("C:\\PROGRAMS");

  EXPECT_EQ(setup::ND_REMOVEDIR(library, "C:\\OLD"), host::DosError::access_denied);
  // Names are removed in order without regard to case: A.DAT is gone, b fails, and C.DAT is not
  // reached. The list here is in byte order, which puts C.DAT before b.
  EXPECT_THAT(site.names("../OLD"), ElementsAre("C.DAT", "b"));
  fault.lift();
  EXPECT_EQ(setup::ND_REMOVEDIR(library, "C:\\OLD"), host::DosError::none);
  EXPECT_FALSE(site.exists("../OLD"));
  EXPECT_EQ(machine.row(14), "");
}

}  // namespace
