/*
 * Checks what passes between processes of the host layer: shared memory blocks, exit statuses,
 * file locks and holds on directories, and how a wait runs its course. Most tests play one side in
 * this process through a LocalMachine and the other in a probe, whose log is compared word for
 * word. In those logs 0 is success, 32 a sharing violation and 33 a lock violation. Scopes matter:
 * a hold or an exclusive file lasts until its variable ends, and inner blocks end it before the
 * next check.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>

#include "host/holds.h"
#include "rig/rig.h"

namespace {

using host::DosError;
using rig::Installation;
using rig::LocalMachine;

TEST(Programs, ChildWritesTheBlockAtItsAddressAndNowhereElse) {
  const Installation site;
  LocalMachine machine(site);
  const auto block = machine.blocks().allocate(6).value();
  const auto released = machine.blocks().allocate(6).value();
  machine.blocks().release(released);
  // Each poke is made by a child process, so what this process reads back went through memory that
  // both share. The child must exit with 0 even if its address belongs to no block.
  const auto poke = [&](int segment, int offset, const std::string& text) {
    const host::Arguments words{"poke", std::to_string(segment), std::to_string(offset), text};
    EXPECT_EQ(*machine.programs().run(PROBE, words), 0);
  };
  // One segment lower and 16 bytes further is the same place, so offset 18 is offset 2 of the
  // block. Six bytes fit in it, hence "answ" lands at 2 to 5 and the "er" is cut off.
  poke(block.segment - 1, 18, "answer");
  poke(released.segment, 0, "stale");
  // The lowest and the highest address that segment and offset can express, neither of them in a
  // block.
  poke(0, 0, "wild");
  poke(0xFFFF, 0xFFFF, "wild");
  EXPECT_EQ(machine.blocks().read(block, 8), std::string("\0\0answ\0\0", 8));
  EXPECT_EQ(machine.blocks().read(released, 2), std::string(2, '\0'));
}

TEST(Programs, StatusWordKeepsSignalsApartFromExitCodes) {
  const Installation site;
  LocalMachine machine(site);
  // Both children use the number 9, so a status that mixed up exit codes and signals would show.
  // 0x200 is above 255, the highest exit code.
  EXPECT_EQ(*machine.programs().run(PROBE, {"exit", "9"}), 9);
  EXPECT_EQ(*machine.programs().run(PROBE, {"raise", "9"}), 0x200);
}

TEST(Programs, SearchTriesTheCurrentDirectoryThenThePathAndUsesNoShell) {
  const Installation site;
  LocalMachine machine(site);
  // The script writes each argument with a bar after it. "a b" must arrive as one word and
  // "$(c);*" unexpanded, which a shell in between would not leave so.
  site.write_script("TOOL", "printf '%s|' \"$@\" >args; exit 3");
  // Two programs answer to the same name, and their exit codes tell which one ran: 4 from the
  // current directory, 5 from the search path.
  site.write_script("../SAMPLE/near.exe", "exit 4");
  site.write_script("NEAR", "exit 5");
  // Executable, but without a "#!" line, so the system refuses to start it. A shell would run it
  // all the same and give 6.
  site.write("TEXT", "exit 6");
  std::filesystem::permissions(site.path("TEXT"), std::filesystem::perms::owner_all);

  host::Programs& programs = machine.programs();
  EXPECT_EQ(*programs.search_and_run("TOOL.EXE", {"a b", "$(c);*"}), 3);
  EXPECT_EQ(site.read("args"), "a b|$(c);*|");
  EXPECT_EQ(*programs.search_and_run("NEAR.EXE", {}), 4);
  EXPECT_EQ(*programs.run("c:\\programs\\near.exe", {}), 5);
  // Unlike search_and_run, run looks in no other directory, so the TOOL.EXE found above is missing
  // here.
  EXPECT_EQ(programs.run("TOOL.EXE", {}).error(), DosError::file_not_found);
  EXPECT_EQ(programs.run("TEXT.EXE", {}).error(), DosError::bad_format);
}

TEST(Programs, StaleAreaVariableIsIgnored) {
  Installation site;
  // The shell below opens the victim as descriptor 5, so the stale value names a file that is
  // really open and writable. Taking it for the shared area could overwrite the data.
  site.environment["WORKBENCH_SHARED_AREA"] = "5";
  site.write("victim", "data");
  EXPECT_EQ(site.run({"sh", "-c", PROBE " print fine 5<>victim"}).log, "fine\n");
  EXPECT_EQ(site.read("victim"), "data");
}

TEST(Sharing, ExclusiveOpenAndRegionLocksKeepAnotherProcessOut) {
  const Installation site;
  site.write("DATA", "0123456789");
  LocalMachine machine(site);
  {
    const auto held = machine.disk().open("DATA", host::Sharing::exclusive);
    EXPECT_EQ(site.run({PROBE, "open", "0", "DATA"}).log, "open 32\n");
    // The same process is refused as well, and the refused create must not empty the file: its ten
    // digits are read again below.
    EXPECT_EQ(machine.disk().create(host::WritableName::own("DATA")).error(),
              DosError::sharing_violation);
  }
  host::File file = *machine.disk().open(host::WritableName::own("DATA"), host::Access::read_write);
  // Bytes 4 to 7 are locked. The second lock overlaps in byte 7 and is refused though it comes
  // from the same file object. In the probe, a lock of four bytes at 0 ends just before the
  // region, and one at 6 runs into it.
  EXPECT_EQ(file.lock(4, 4), DosError::none);
  EXPECT_EQ(file.lock(7, 1), DosError::lock_violation);
  EXPECT_EQ(
      site.run({PROBE, "open", "1", "DATA", "open", "0", "DATA", "lock", "0", "lock", "6"}).log,
      "open 32\nopen 0\nlock 0\nlock 33\n");
  EXPECT_EQ(machine.disk().open("DATA")->read(10).error(), DosError::lock_violation);
  // A region must be unlocked with the range it was locked with; a part of it is refused.
  EXPECT_EQ(file.unlock(4, 2), DosError::lock_violation);
  EXPECT_EQ(file.unlock(4, 4), DosError::none);
  // Asking for more than the file has gives what is there.
  EXPECT_EQ(*machine.disk().open("DATA")->read(20), "0123456789");
}

TEST(Sharing, AHoldKeepsOthersOutAndReachesOnlyAChildWhoseStartSharesIt) {
  const Installation site;
  std::filesystem::create_directory(site.path("D"));
  LocalMachine machine(site);
  {
    const auto held = machine.disk().hold("D");
    ASSERT_TRUE(held);
    EXPECT_EQ(site.run({PROBE, "hold", "D"}).log, "hold 32\n");
    // Files in the directory open as ever.
    EXPECT_EQ(site.run({PROBE, "open", "1", "BL.PTR"}).log, "open 0\n");
    // The name is matched without regard to case, and a second hold is refused within one process
    // too.
    EXPECT_EQ(machine.disk().hold("d").error(), DosError::sharing_violation);
  }
  // The child started by "run" gets no share and meets its parent's hold like a stranger, hence
  // the 32; with "share" below, its own hold succeeds.
  EXPECT_EQ(site.run({PROBE, "hold", "D", "run", PROBE, "2", "hold", "D"}).log,
            "hold 0\nhold 32\nstatus 0\n");
  // A child that shares it starts its own children without it.
  EXPECT_EQ(site.run({PROBE, "hold", "D", "share", PROBE, "7", "hold", "D", "run", PROBE, "2",
                      "hold", "D"})
                .log,
            "hold 0\nhold 0\nhold 32\nstatus 0\nstatus 0\n");
  // Neither the holder's end by a signal nor a child's end of its share leaves it held.
  EXPECT_EQ(site.run({PROBE, "hold", "D", "share", PROBE, "4", "hold", "D", "raise", "9"}).log,
            "hold 0\nhold 0\nstatus 512\n");
  // The probe ends by the signal while it has the hold, without a chance to let go, and the hold
  // below must succeed at once.
  EXPECT_EQ(site.run({PROBE, "hold", "D", "raise", "9"}).exit_code, 128 + SIGKILL);
  EXPECT_TRUE(machine.disk().hold("D"));
  EXPECT_EQ(machine.disk().hold("MISSING").error(), DosError::file_not_found);
}

TEST(Sharing, NoProcessLeftBehindByAChildKeepsAHold) {
  const Installation site;
  std::filesystem::create_directory(site.path("D"));
  LocalMachine machine(site);
  // The sleeper has its own session and none of the caller's standard streams, so it outlives its
  // parent without keeping the log open. It would also keep a hold whose descriptor it had
  // inherited. Its process number goes to a file for the clean-up.
  const std::string leave_one = "setsid sleep 15 </dev/null >/dev/null 2>&1 & echo $! >>sleepers";
  // Left by a child that was not given the hold, and by one started by a child that shares it.
  EXPECT_EQ(site.run({PROBE, "hold", "D", "run", "/bin/sh", "2", "-c", leave_one}).log,
            "hold 0\nstatus 0\n");
  EXPECT_TRUE(machine.disk().hold("D"));
  EXPECT_EQ(
      site.run({PROBE, "hold", "D", "share", PROBE, "5", "run", "/bin/sh", "2", "-c", leave_one})
          .log,
      "hold 0\nstatus 0\nstatus 0\n");
  EXPECT_TRUE(machine.disk().hold("D"));
  std::istringstream sleepers(site.read("sleepers"));
  // Without this the sleepers would outlast the test.
  for (pid_t sleeper = 0; sleepers >> sleeper;) kill(sleeper, SIGKILL);
}

// Only a hand-over that proves itself counts: anything else in the variable, left there by the user
// or forged, neither breaks a hand-over nor lets a child in.
TEST(Sharing, AHandOverIsReadStrictly) {
  Installation site;
  std::filesystem::create_directory(site.path("D"));
  LocalMachine machine(site);
  struct stat directory {};
  ASSERT_EQ(stat(site.path("D").c_str(), &directory), 0);
  // An open of D that every child inherits, and a value that names it.
  const host::Descriptor leaked(open(site.path("D").c_str(), O_RDONLY));
  const std::string forged = std::to_string(leaked.get()) + ":" + std::to_string(directory.st_dev) +
                             ":" + std::to_string(directory.st_ino) + ";";
  // Besides plain words the values include entries with a field too many, no end mark, a negative
  // descriptor or text after a good entry. The forged one names a descriptor that is open on the
  // right directory, but that has no hold.
  for (const std::string& value :
       std::vector<std::string>{"stale", "1:2:3:4", "1:2:3:4;", "1:2:3;", ";", "3:1:1;x", "-3:1:1;",
                                forged, forged + "stale"}) {
    SCOPED_TRACE(value);
    site.environment["WORKBENCH_HOLDS"] = value;
    site.environment["WORKBENCH_CLAIMS"] = value;
    // A real hand-over must work although both variables already had something in them.
    EXPECT_EQ(site.run({PROBE, "hold", "D", "share", PROBE, "2", "hold", "D"}).log,
              "hold 0\nhold 0\nstatus 0\n");
    const auto held = machine.disk().hold("D");
    ASSERT_TRUE(held);
    // With the hold on this side, the same value must not let the probe in.
    EXPECT_EQ(site.run({PROBE, "hold", "D"}).log, "hold 32\n");
  }
}

// A wait shows its message once and takes it away once, lets go of what the program reads before
// it sleeps, and ends at its limit, but no sooner than the attempt says so when that comes first.
TEST(Waiting, TriesAtItsIntervalUpToItsLimitAndLetsGoFirst) {
  using namespace std::chrono_literals;
  const Installation site;
  LocalMachine machine(site);
  int let_go = 0;
  machine.before_waiting([&] { ++let_go; });
  std::vector<std::string> said;
  const auto policy = [&](std::chrono::milliseconds limit) {
    return host::WaitPolicy{.interval = 20ms,
                            .limit = limit,
                            .show = [&] { said.emplace_back("show"); },
                            .clear = [&] { said.emplace_back("clear"); }};
  };
  // Ten seconds of tries, after which an attempt ends a wait that has not ended at its limit.
  constexpr int deadline = 500;

  // The first attempt comes before any message or sleep, so a wait that succeeds at once leaves no
  // trace.
  int tries = 0;
  EXPECT_EQ(host::wait_until(machine, policy(0ms), [&] { return ++tries == 1; }),
            host::WaitEnd::done);
  EXPECT_EQ(said, std::vector<std::string>{}) << "no wait, no message";
  EXPECT_EQ(let_go, 0);

  tries = 0;
  const auto started = std::chrono::steady_clock::now();
  // A limit of 0 means no limit: the wait goes on to the tenth try. Ten tries have nine intervals
  // between them, at least 180 ms, yet the callback before waiting runs once.
  EXPECT_EQ(host::wait_until(machine, policy(0ms), [&] { return ++tries == 10; }),
            host::WaitEnd::done);
  EXPECT_GE(std::chrono::steady_clock::now() - started, 9 * 20ms);
  EXPECT_EQ(said, (std::vector<std::string>{"show", "clear"}));
  EXPECT_EQ(let_go, 1);

  said.clear();
  tries = 0;
  const auto timed = std::chrono::steady_clock::now();
  // The attempt gives in after 500 tries, so it is the limit that ends this wait. Ten intervals
  // fit into 200 ms; five tries are asked for, which leaves room on a slow machine.
  EXPECT_EQ(host::wait_until(machine, policy(200ms), [&] { return ++tries > deadline; }),
            host::WaitEnd::timed_out);
  const auto waited = std::chrono::steady_clock::now() - timed;
  EXPECT_GE(waited, 200ms);
  EXPECT_LT(waited, 2s);
  EXPECT_GE(tries, 5);
  EXPECT_EQ(said, (std::vector<std::string>{"show", "clear"}));
  // The callback refers to let_go, which is destroyed before the machine, so it is taken out
  // first.
  machine.before_waiting({});
}

}  // namespace
