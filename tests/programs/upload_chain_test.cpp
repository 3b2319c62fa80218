/*
 * Runs the upload chain from XFERDRV through MORBIT, TRELLISK and MERIDOC to the stored
 * HARBOUR.UPL, and checks what remains when it succeeds, is refused, fails, is killed or meets a
 * second run. A Design holds a fresh sample with an old target and reports later changes as new
 * and lost file names. Targets are compared with clean_upload(), the result of an undisturbed run.
 * Faults, signals and scripts in a program's place interrupt the chain, and the journal STORE.XMT
 * then lets the next run finish the store. Some tests start MERIDOC or COMMAND directly.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <sstream>

#include "rig/process.h"
#include "rig/rig.h"
#include "whole_system.h"

namespace {

using rig::Call;
using rig::dos;
using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;

using Names = std::vector<std::string>;

const std::string target = "HARBOUR.UPL";
// A text that no upload produces, so finding it in the target proves that nothing was stored.
const std::string old_target = "the previous upload";
const std::string saved = "Upload Request data saved in";
// The files that an upload uses up. They stand in byte order, '!' before the letters, because they
// are compared with the sorted result of lost_files().
const Names work_files{"!!MODULE.KUR", "INPUT.XMT", "OUTPUT.XMT", "SCHEMA.XMT", "VEP.XMT"};

/// The sample design with its pending upload, and an older upload in the target's place.
struct Design : rig::Installation {
  // The old target is written before the names are taken, so HARBOUR.UPL counts neither as new nor
  // as lost.
  Design() {
    write(target, old_target);
    first_names = names();
  }

  // The single key answers the prompt for the destination of warnings. With no key at all MERIDOC
  // ends with error 2 and nothing is stored.
  rig::Outcome upload() const { return run({"XFERDRV"}, "p"); }

  Names new_files() const { return difference(names(), first_names); }
  Names lost_files() const { return difference(first_names, names()); }

  // Both lists must be sorted, as set_difference demands. The order of the arguments decides the
  // meaning: with A, B now and B, C at first, new_files() gives A and lost_files() gives C.
  static Names difference(const Names& all, const Names& others) {
    Names rest;
    std::ranges::set_difference(all, others, std::back_inserter(rest));
    return rest;
  }

  // Taken once, in the constructor, so a file that a test adds itself, such as DEBUG.XMT, also
  // counts as new.
  Names first_names;
};

// Works in a design of its own that is gone when the text is returned. Each call costs a full run
// of the chain, which is why tests with loops call it once beforehand.
std::string clean_upload() {
  const Design design;
  design.upload();
  return design.read(target);
}

TEST(UploadChain, TheSampleAddressesAllFiveToolsAndLeavesNoWorkFiles) {
  const Design design;
  const auto outcome = design.upload();
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_THAT(outcome.log, HasSubstr(saved + " HARBOUR.UPL\n"));
  EXPECT_EQ(design.read(design.printer()), "");
  EXPECT_EQ(design.lost_files(), work_files);
  EXPECT_EQ(design.new_files(), Names{});

  const std::string upload = design.read(target);
  // The line feed in front makes each /TOOL count only at the beginning of a line.
  for (const std::string tool : {"SCHEMA", "KUR", "VEPA", "VEPG", "MAPPING"}) {
    EXPECT_THAT(upload, HasSubstr("\n/TOOL " + tool));
  }
  EXPECT_THAT(upload, testing::StartsWith(dos("/ACTION UPLOAD\n/REPLACE\n")));
  // The number after /EOD is the count of line feeds in the upload, with leading zeros. The $ ties
  // it to the very end, so the /EOD line has no line end and does not count itself: after 57 lines
  // it could read 00057.
  EXPECT_THAT(upload, testing::ContainsRegex(
                          "\n/EOD 0+" + std::to_string(std::ranges::count(upload, '\n')) + "$"));
  EXPECT_EQ(design.upload().log, "") << "without OUTPUT.XMT there is nothing to do";
}

TEST(UploadChain, DebugXmtKeepsEveryWorkFile) {
  const Design design;
  design.write("DEBUG.XMT", "");
  design.upload();
  EXPECT_EQ(design.read(target), clean_upload());
  EXPECT_EQ(design.lost_files(), Names{});
  // DEBUG.XMT is listed because the test wrote it after the names were taken. STORE.XMT is missing
  // from the list: the journal goes after a store even when the work files stay.
  EXPECT_EQ(design.new_files(),
            (Names{"APPL.XMT", "DEBUG.XMT", "HALVORNE.001", "OUT.SRT", "TRANS.XMT"}));
}

TEST(UploadChain, OnATerminalBothProgramsShareOneWindow) {
  const Design design;
  // INPUT.XMT now names a file that does not exist, which brings about the warning expected in row
  // 18.
  design.write("INPUT.XMT", "GONE");
  rig::Terminal terminal(design, {"XFERDRV"});
  ASSERT_TRUE(terminal.shows(
      22, "Direct any WARNING messages to:     <Printer>     Press SPACE to toggle choices"));
  // The space switches from the printer to the screen; otherwise the warning would not appear in
  // the window.
  terminal.type(" ");
  ASSERT_TRUE(terminal.shows(22, "<Screen>"));
  terminal.type(rig::key::enter);
  ASSERT_TRUE(terminal.shows(22, "Press ENTER to continue ◄┘"));
  EXPECT_EQ(terminal.row(18), "   Unable to open GONE, skipping...");
  EXPECT_EQ(terminal.attribute({18, 3}), 12);
  // The closing message stands right below the warning, so the window is carried on and not
  // cleared between the two.
  EXPECT_EQ(terminal.row(19), "   " + saved + " HARBOUR.UPL");
  terminal.type(rig::key::enter);
  EXPECT_EQ(terminal.exit_code(), 0);
  EXPECT_TRUE(terminal.modes_are_sane());
  EXPECT_EQ(design.lost_files(), work_files);
}

TEST(UploadChain, EscGivesTheUploadUpButTheEndOfTheKeysDoesNot) {
  const Design design;
  EXPECT_THAT(design.run({"XFERDRV"}).log, HasSubstr("MERIDOC return error:2◄┘"));
  // The terminal run below uses the same design and needs the pending files, so the failed run
  // must have left them.
  EXPECT_EQ(design.lost_files(), Names{});

  rig::Terminal terminal(design, {"XFERDRV"}, {.rows = 24});
  ASSERT_TRUE(terminal.shows("<Printer>"));
  terminal.type(rig::key::escape);
  EXPECT_EQ(terminal.exit_code(), 0);
  // Giving up with Esc uses the pending files up just as a finished upload does, but stores
  // nothing: HALVORNE.001 and the old target both stay.
  EXPECT_EQ(design.lost_files(), work_files);
  EXPECT_TRUE(design.exists("HALVORNE.001"));
  EXPECT_EQ(design.read(target), old_target);
}

TEST(UploadChain, StopsWithAMessageAndLosesNothing) {
  // Makes a step that removes a program when the script is null and otherwise puts the script in
  // its place. The step runs after this function has returned, so it captures by value; the
  // pointers stay valid because the callers pass literals.
  const auto program = [](const char* name, const char* script) {
    return [=](const Design& design) {
      script ? design.write_script(name, script) : design.remove(design.programs() / name);
    };
  };
  const auto file = [](const char* name, const char* text) {
    return [=](const Design& design) { design.write(name, text); };
  };
  // Each entry pairs a damage to a fresh design with the message that it must cause. The MERIDOC
  // script that kills itself has no exit code, and the 512 reported for it lies outside the 0 to
  // 255 that an exit code can be.
  for (const auto& [damage, message] :
       std::vector<std::pair<std::function<void(const Design&)>, std::string>>{
           {program("MORBIT", nullptr), "MORBIT.EXE cannot be found◄┘"},
           {program("TRELLISK", "exit 4"), "TRELLISK return error: 4◄┘"},
           {program("MERIDOC", nullptr), "MERIDOC cannot be found◄┘"},
           {program("MERIDOC", "kill -KILL $$"), "MERIDOC return error:512◄┘"},
           {file("BL.PTR", ""), "Unable to read BL.PTR, please try again◄┘"},
           {file("OUTPUT.XMT", ""), "OUTPUT.XMT: No upload target is named◄┘"},
           {file("OUTPUT.XMT", "NO\\UP"), "NO\\UP: The upload target's directory does not exist"},
           // Known before MERIDOC uses anything up.
           {file("OUTPUT.XMT", "orders"), "orders: The upload target is a directory◄┘"},
           {file("OUTPUT.XMT", "NUL"), "NUL: The upload target is not a plain file◄┘"},
           {file("OUTPUT.XMT", "/dev/null"), "/dev/null: The upload target is not a plain file◄┘"},
           {file("OUTPUT.XMT", "/proc/self/fd/0"),
            "/proc/self/fd/0: The upload target is not a plain file◄┘"},
           {[](const Design& design) {
              // Opening a pipe for writing waits until somebody reads from it, so the kind of the
              // target has to be found out before it is opened, or the run would hang here.
              design.write("OUTPUT.XMT", "PIPE");
              mkfifo(design.path("PIPE").c_str(), 0600);
            },
            "PIPE: The upload target is not a plain file◄┘"}}) {
    const Design design;
    damage(design);
    const auto outcome = design.upload();
    // These failures still end with 0, so the message is the only sign of them in the outcome.
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_THAT(outcome.log, HasSubstr(message));
    EXPECT_THAT(outcome.log, Not(HasSubstr(saved)));
    EXPECT_EQ(design.read(target), old_target);
    // Only lost files are checked, because a damage may add a file, such as PIPE, and the chain
    // may leave HALVORNE.001.
    EXPECT_EQ(design.lost_files(), Names{}) << message;
    // A journal left here would make the next run try to finish a store that never began.
    EXPECT_FALSE(design.exists("STORE.XMT")) << message;
  }
}

TEST(UploadChain, WithNothingToUploadTheOldTargetStays) {
  const Design design;
  for (const char* const name : {"VEP.XMT", "SCHEMA.XMT", "!!MODULE.KUR"}) design.remove(name);
  // INPUT.XMT is emptied and not removed, and OUTPUT.XMT still names the target: an upload is
  // asked for, but there is no data for it.
  design.write("INPUT.XMT", "");
  EXPECT_THAT(design.upload().log, HasSubstr("Nothing to upload; HARBOUR.UPL was not written◄┘"));
  EXPECT_EQ(design.read(target), old_target);
  // The test removed three of the work files itself, so it asks for the two remaining ones by name
  // instead of using lost_files().
  EXPECT_THAT(design.names(), IsSupersetOf({"INPUT.XMT", "OUTPUT.XMT"}));
  EXPECT_EQ(design.new_files(), Names{});
}

TEST(UploadChain, TheTargetMayLieElsewhere) {
  const Design design;
  std::filesystem::create_directory(design.root() / "ARCHIVE");
  // The leading backslash starts at the root of the drive, lower case finds ARCHIVE, and the
  // blanks at the end are not part of the name.
  design.write("OUTPUT.XMT", "\\archive\\UP  ");
  design.write("BL.PTR", rig::dos("C:\\PROGRAMS  \nHARBOUR\nHarbour Books\n"));
  design.upload();
  EXPECT_EQ(design.read("../ARCHIVE/UP"), clean_upload());
}

/// In every spelling, and through a link. KOLVEN is a program of the installation that no test here
/// starts, made a file of its own so that a fault could spoil nothing beyond the test.
const std::vector<std::string> needed_files{"DESIGN.DB",
                                            "design.db",
                                            "..\\SAMPLE\\DESIGN.DB",
                                            "C:\\SAMPLE\\bl.ptr",
                                            "REQUEST.DBF",
                                            "DESIGN.DB-journal",
                                            "ORDERS.LDS",
                                            "orders\\..\\ORDERS.LDS",
                                            "LINK",
                                            "C:\\PROGRAMS\\PARAMS.DAT",
                                            "\\programs\\KOLVEN",
                                            "C:\\PROGRAMS\\LDS.GDF",
                                            "..\\PROGRAMS\\PLOTTER.GHF"};

/// XFERDRV refuses the target that it is given and changes nothing.
void expect_target_refused(const Design& design, const std::string& target) {
  // Taken after the caller's preparations, so that only changes made by XFERDRV count.
  const whole_system::Files before = whole_system::files(design);
  const auto outcome = design.upload();
  // Unlike a missing directory or a target that is no plain file, which end with 0, this refusal
  // has an exit code of its own.
  EXPECT_EQ(outcome.exit_code, 2);
  EXPECT_THAT(outcome.log,
              HasSubstr(target + ": The upload target is a file that the design needs◄┘"));
  whole_system::expect_same(whole_system::files(design), before);
}

TEST(UploadChain, NeverStoresOverAFileThatTheDesignOrTheChainNeeds) {
  std::vector<std::string> names = needed_files;
  // Names that the chain itself uses. TRANS.XMT and HALVORNE.001 do not exist when XFERDRV starts,
  // so a name must be refused even without a file behind it, and input.xmt shows that case does
  // not matter.
  for (const char* const chain : {"STORE.XMT", "input.xmt", "OUTPUT.XMT", "BUILT.XMT",
                                  "HBORDERS.KUR", "STOCK.UPL", "TRANS.XMT", "HALVORNE.001"}) {
    names.emplace_back(chain);
  }
  names.insert(names.end(), whole_system::lookalikes.begin(), whole_system::lookalikes.end());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Design design;
    // LINK is not a reserved name; it must be refused for the file that it leads to.
    std::filesystem::create_symlink("REQUEST.DBF", design.path("LINK"));
    whole_system::make_lookalikes(design);
    design.write_script("KOLVEN", "exit 0");
    design.write("OUTPUT.XMT", name);
    expect_target_refused(design, name);
  }
}

TEST(UploadChain, AFailedRenameNamesTheFileThatHoldsTheUpload) {
  const std::string clean = clean_upload();
  // The pattern of eight question marks meets the unique names, which have eight characters and no
  // extension. For rename, after is 1, so the first call passes and the second fails; for sync it
  // is 0 and the first call fails.
  for (const Call call : {Call::sync, Call::rename}) {
    Design design;
    // The wording for the failure comes from ERROR.TXT, so the word Full must come back in the
    // message about HARBOUR.UPL.
    design.write(design.programs() / "ERROR.TXT", "39 0 Full");
    // MERIDOC's own rename gives the file of the unique name its contents; XFERDRV's is the second.
    rig::Fault fault(design,
                     {.call = call, .file = "????????", .after = call == Call::rename ? 1 : 0});
    const auto outcome = design.upload();
    // The names are sorted, and a unique name consists of the characters 0-9 and A-F, which come
    // before the S of STORE.XMT. So front() is the upload and back() the journal; both need a list
    // that is not empty.
    ASSERT_EQ(design.new_files().size(), 2);
    const std::string unique = design.new_files().front();
    EXPECT_EQ(design.new_files().back(), "STORE.XMT");
    EXPECT_THAT(outcome.log, HasSubstr("The complete upload is in C:\\SAMPLE\\" + unique));
    EXPECT_THAT(outcome.log, HasSubstr("HARBOUR.UPL: Full"));
    EXPECT_EQ(design.read(unique), clean);
    EXPECT_EQ(design.read(target), old_target);
    // Without OUTPUT.XMT the next run would find nothing to do and would leave the complete upload
    // lying there.
    EXPECT_TRUE(design.exists("OUTPUT.XMT"));

    // The fault would otherwise strike the next run as well.
    fault.lift();
    EXPECT_THAT(design.upload().log, HasSubstr(saved)) << "the next run stores that file";
    EXPECT_EQ(design.read(target), clean);
    EXPECT_EQ(design.new_files(), Names{});
    EXPECT_EQ(design.lost_files(), work_files);
  }
}

TEST(UploadChain, AFailedSortFailsTheRunWhichCanThenBeRepeated) {
  const Design design;
  // Both scripts hand on three lines before they fail, one by its exit code and one by a signal.
  // Such a partial result must not be taken for the sorted file.
  for (const char* const script : {"head -n 3; exit 2", "head -n 3; kill -KILL $$"}) {
    design.write_script("sort", script);
    const std::string log = design.upload().log;
    EXPECT_THAT(log, HasSubstr("SORT.EXE: The operation failed"));
    EXPECT_THAT(log, HasSubstr("MERIDOC return error:255◄┘"));
    EXPECT_EQ(design.read(target), old_target);
  }
  // Without the script the chain sorts properly again, and the same design can go on to a complete
  // upload.
  design.remove(design.programs() / "sort");
  design.remove("VEP.XMT");  // The input data must have outlived the failures.
  design.upload();
  EXPECT_EQ(design.read(target), clean_upload());
}

TEST(UploadChain, OnceStoredTheUploadIsDoneWhateverStopsTheClosingPrompt) {
  const std::string clean = clean_upload();
  // Both answer the first prompt with s. The closing prompt then gets a Ctrl-C character in one
  // case and the end of the keys in the other.
  for (const char* const keys : {"s\003", "s"}) {
    const Design design;
    const auto outcome = design.run({"XFERDRV"}, keys);
    EXPECT_THAT(outcome.log, HasSubstr(saved));
    EXPECT_EQ(design.lost_files(), work_files) << "before the closing prompt";
    EXPECT_EQ(design.new_files(), Names{});
    // A silent run means that neither OUTPUT.XMT nor a journal is left to act upon.
    EXPECT_EQ(design.upload().log, "");
    EXPECT_EQ(design.read(target), clean);
  }
}

TEST(UploadChain, ASignalAsMeridocEndsWaitsForTheStore) {
  const std::string clean = clean_upload();
  // SIGTERM must show as 128 + 15 = 143 and SIGHUP as 2, although the upload is stored in both
  // cases.
  for (const auto& [signal, code] : {std::pair{SIGTERM, 128 + SIGTERM}, {SIGHUP, 2}}) {
    const Design design;
    // MERIDOC ends well, and its script then waits for the signal that XFERDRV passes on.
    std::filesystem::rename(design.programs() / "MERIDOC", design.programs() / "MERIDOC.BIN");
    // The trap is set before ENDED is made, so a signal sent on seeing ENDED cannot end the script
    // without the saved code. A shell runs a trap only between commands, hence the short sleeps.
    design.write_script("MERIDOC",
                        "\"${0%/*}/MERIDOC.BIN\" \"$@\"\ncode=$?\ntrap 'exit $code' TERM HUP\n"
                        ": >\"${0%/*}/ENDED\"\nwhile :; do sleep 0.01; done");
    design.write(design.scratch() / "keys", "s\r");
    // Each descriptor is declared before the process that uses it and so is closed only after the
    // process object is gone.
    const host::Descriptor input(open((design.scratch() / "keys").c_str(), O_RDONLY | O_CLOEXEC));
    const host::Descriptor output(open("/dev/null", O_WRONLY | O_CLOEXEC));
    rig::Process xferdrv(design, {"XFERDRV"}, input.get(), output.get());
    // A signal sent earlier could hit MERIDOC at work, which is a different case.
    ASSERT_TRUE(rig::eventually([&] { return design.exists(design.programs() / "ENDED"); }));
    xferdrv.signal(signal);
    EXPECT_EQ(xferdrv.wait(), code);
    EXPECT_EQ(design.read(target), clean) << signal;
    EXPECT_EQ(design.lost_files(), work_files);
    EXPECT_EQ(design.new_files(), Names{});
  }
}

TEST(UploadChain, AKillAtAnyCallLetsTheNextRunStoreTheWholeUpload) {
  const std::string clean = clean_upload();
  for (const Call call : {Call::write, Call::close, Call::rename, Call::remove}) {
    // There is no upper limit: after counts up from 0, so the first call is hit, then the second,
    // and so on, until a run finishes without being struck. Each step begins with a fresh design.
    for (rig::FaultRule rule{.call = call, .kill = true};; ++rule.after) {
      SCOPED_TRACE(testing::Message()
                   << "call " << static_cast<int>(call) << ", after " << rule.after);
      Design design;
      rig::Fault fault(design, rule);
      design.upload();
      fault.lift();
      // This ends only the inner loop; the next kind of call then starts again from 0.
      if (!fault.struck()) break;
      const std::string log = design.upload().log;
      ASSERT_EQ(design.read(target), clean) << log;
      EXPECT_EQ(design.upload().log, "");
      EXPECT_EQ(design.lost_files(), work_files);
      // Besides an empty unique file, a replacement that a kill cut short may stay.
      for (const std::string& name : design.new_files()) {
        EXPECT_THAT(name, testing::MatchesRegex("[0-9A-F]{8}(\\.\\$\\$\\$)?")) << log;
        // A name that ends in .$$$ is the unfinished replacement and may hold part of the upload.
        // A plain unique file must be empty, or a complete upload would have been forgotten.
        if (!name.ends_with('$')) {
          EXPECT_EQ(design.read(name), "") << name << log;
        }
      }
    }
  }
}

TEST(UploadChain, ASecondUploadInTheDesignChangesNothingWhileTheFirstRuns) {
  const std::string clean = clean_upload();
  const Design design;
  rig::Terminal first(design, {"XFERDRV"});
  ASSERT_TRUE(first.shows("<Printer>")) << "MERIDOC shares XFERDRV's hold on the design";
  // Taken while the first run waits at its prompt, when its work files already exist.
  const Names meanwhile = design.names();
  // Both programs are tried, and MERIDOC also with its full arguments, because a MERIDOC that the
  // user starts must not pass for the one that belongs to the running upload.
  for (const rig::Command& second :
       {rig::Command{"XFERDRV"}, rig::Command{"MERIDOC"},
        rig::Command{"MERIDOC", "HALVORNE.001", "VEPDIF.CTL", "TRANS.XMT", "UP"}}) {
    const auto outcome = design.run(second, "s\r\r");
    EXPECT_EQ(outcome.exit_code, 4) << second.back();
    EXPECT_THAT(outcome.log, HasSubstr("An upload is already running in this design◄┘"));
    EXPECT_EQ(design.names(), meanwhile);
  }
  EXPECT_EQ(design.run({"REQPURGE", "NOTHING"}, "\r").exit_code, 0) << "a purge is no upload";
  // The refused runs must not have disturbed the first one, which now chooses the screen and goes
  // on to its end.
  first.type(" \r");
  ASSERT_TRUE(first.shows(22, "Press ENTER to continue"));
  first.type("\r");
  EXPECT_EQ(first.exit_code(), 0);
  EXPECT_EQ(design.read(target), clean);
}

// Only MERIDOC shares XFERDRV's hold on the design: neither a value in the user's environment nor a
// process that a translation program leaves behind keeps the next upload out.
TEST(UploadChain, OnlyTheUploadItselfHoldsTheDesign) {
  const std::string clean = clean_upload();
  // These values come from no running upload. A run that believed them could take the design for
  // held, or for its own already.
  for (const std::string stray : {"stale", "1:2:3:4", "6:2049:131:1;"}) {
    Design design;
    design.environment["WORKBENCH_HOLDS"] = stray;
    design.environment["WORKBENCH_CLAIMS"] = stray;
    const rig::Outcome outcome = design.upload();
    EXPECT_EQ(outcome.exit_code, 0) << stray << outcome.log;
    EXPECT_EQ(design.read(target), clean) << stray;
  }

  const Design design;
  std::filesystem::rename(design.programs() / "MORBIT", design.programs() / "MORBIT.BIN");
  // The script runs the real MORBIT, leaves a sleeper behind and passes the exit code on. setsid
  // gives the sleeper a session of its own, and its streams go to /dev/null so that it keeps none
  // of the run's open. The process numbers are noted for the cleanup.
  design.write_script(
      "MORBIT",
      "\"${0%/*}/MORBIT.BIN\" \"$@\"\ncode=$?\n"
      "setsid sleep 15 </dev/null >/dev/null 2>&1 &\necho $! >>\"${0%/*}/SLEEPERS\"\n"
      "exit $code");
  EXPECT_EQ(design.upload().exit_code, 0);
  EXPECT_EQ(design.read(target), clean);
  std::istringstream sleepers(design.read(design.programs() / "SLEEPERS"));
  const rig::Outcome second = design.run({"MERIDOC"}, "s\r\r");
  // Only 4, the code for a running upload, is ruled out. What else MERIDOC says about a design
  // with nothing pending does not matter here.
  EXPECT_NE(second.exit_code, 4);
  EXPECT_THAT(second.log, Not(HasSubstr("already running"))) << "a sleeper keeps the design";
  // The sleepers are killed only now, because they must still be alive during the second run for
  // its result to mean anything.
  for (pid_t sleeper = 0; sleepers >> sleeper;) kill(sleeper, SIGKILL);
}

// A disk without locks is not another upload: the user learns which it is, and scripts too.
TEST(UploadChain, SaysSoWhenTheDesignCannotBeLocked) {
  Design design;
  const Names before = design.names();
  // The lock is taken on the design directory itself, so the fault waits for the directory's name.
  // ENOLCK is the error for locks that are not available.
  const rig::Fault fault(
      design,
      {.call = Call::lock, .file = design.working_directory.filename().c_str(), .error = ENOLCK});
  // Neither code is 4, so a script can tell a disk without locks from an upload that is already
  // running.
  for (const auto& [program, code] :
       {std::pair{rig::Command{"XFERDRV"}, 2}, {rig::Command{"MERIDOC"}, 1}}) {
    const rig::Outcome outcome = design.run(program, "s\r\r");
    EXPECT_EQ(outcome.exit_code, code) << program.front();
    EXPECT_THAT(outcome.log, HasSubstr("This design's disk cannot lock files"));
    EXPECT_THAT(outcome.log, Not(HasSubstr("already running")));
    EXPECT_EQ(design.names(), before);
  }
  EXPECT_EQ(design.read(target), old_target);
}

TEST(UploadChain, OfTwoUploadsStartedTogetherOneIsStoredWhole) {
  const std::string clean = clean_upload();
  // Which process gets the design first is a matter of chance, hence the repetition.
  for (int round = 0; round < 10; ++round) {
    const Design design;
    design.write(design.scratch() / "keys2", "s\r\r\r\r");
    const host::Descriptor null(open("/dev/null", O_WRONLY | O_CLOEXEC));
    std::vector<std::unique_ptr<rig::Process>> uploads;
    std::vector<host::Descriptor> inputs;
    for (int n = 0; n < 2; ++n) {
      // Each process needs a file opened for itself. With a shared one the read position would be
      // shared too, and each would take keys away from the other.
      inputs.emplace_back(open((design.scratch() / "keys2").c_str(), O_RDONLY | O_CLOEXEC));
      uploads.push_back(std::make_unique<rig::Process>(design, rig::Command{"XFERDRV"},
                                                       inputs.back().get(), null.get()));
    }
    std::vector<int> codes;
    codes.reserve(uploads.size());
    for (const auto& upload : uploads) codes.push_back(upload->wait());
    std::ranges::sort(codes);
    // The codes are sorted because either process may lose. 0 and 4 mean that the runs overlapped;
    // 0 and 0 mean that the later one came after the first had finished and found nothing to do.
    EXPECT_THAT(codes, testing::AnyOf(testing::ElementsAre(0, 0), testing::ElementsAre(0, 4)));
    EXPECT_EQ(design.read(target), clean) << round;
    EXPECT_EQ(design.new_files(), Names{});
  }
}

TEST(UploadChain, WorkFilesAreMadeAnewAndNeverWrittenThroughALink) {
  const std::string clean = clean_upload();
  const Design design;
  const Names made{"APPL.XMT", "HALVORNE.001", "OUT.SRT", "STORE.XMT", "TRANS.XMT"};
  // Each work file is a link to a file outside the design when the chain starts. If the chain
  // wrote through the link, the text there would change.
  for (const std::string& name : made) {
    design.write(design.scratch() / name, "elsewhere");
    std::filesystem::create_symlink(design.scratch() / name, design.path(name));
  }
  EXPECT_THAT(design.upload().log, HasSubstr(saved));
  EXPECT_EQ(design.read(target), clean);
  for (const std::string& name : made) EXPECT_EQ(design.read(design.scratch() / name), "elsewhere");
}

// The parameter says which call fails and how; its after is where the test begins to count.
class UploadChainFault : public testing::TestWithParam<rig::FaultRule> {};

TEST_P(UploadChainFault, AtEachCallInTurnLeavesTheOldTargetOrACompleteNewOne) {
  const std::string clean = clean_upload();
  for (rig::FaultRule rule = GetParam();; ++rule.after) {
    SCOPED_TRACE(rule.after);
    Design design;
    const rig::Fault fault(design, rule);
    const std::string log = design.upload().log;
    if (!fault.struck()) {
      // If the very first pass is not struck, the rule met no call at all and the test would pass
      // without having tested anything.
      EXPECT_GT(rule.after, 0);
      break;
    }
    // Either the old target is still there, and then the run must not claim success and a second
    // one must finish the job, or the new one is already complete. The rules strike once, so the
    // second run needs no lifting of the fault.
    if (design.read(target) == old_target) {
      EXPECT_THAT(log, Not(HasSubstr(saved)));
      design.upload();
    }
    ASSERT_EQ(design.read(target), clean) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(
    , UploadChainFault,
    testing::Values(rig::FaultRule{.call = Call::write, .once = true},
                    rig::FaultRule{.call = Call::close, .once = true},
                    // The work files; a request file that fails is by design a "/REPLACE".
                    rig::FaultRule{
                        .call = Call::read, .file = "*.[0CKSUX]*", .error = EIO, .once = true}));

TEST(Meridoc, SortsTheTranslationFileThatItIsGivenUnlessTheNameIsUnsafe) {
  const Design design;
  design.run({"MORBIT", "U"});
  // The arguments are the input data, the control file, the translation file and the upload file,
  // in this order.
  const auto translate_into = [&](const std::string& name) {
    return design.run({"MERIDOC", "HALVORNE.001", "VEPDIF.CTL", name, "UP"}, "p");
  };
  // A blank or one of the characters < > | would change the meaning of a SORT command line. The
  // other names belong to files of the chain, and lower case does not hide them.
  for (const char* const name :
       {"A B", "A>SCHEMA.XMT", "<A", "A|B", "out.srt", "HALVORNE.001", "SCHEMA.XMT"}) {
    const auto outcome = translate_into(name);
    EXPECT_EQ(outcome.exit_code, 255);
    EXPECT_THAT(outcome.log, HasSubstr("Invalid translation file name"));
    // The refusal comes before any file is made: HALVORNE.001 is what MORBIT left.
    EXPECT_EQ(design.new_files(), Names{"HALVORNE.001"});
  }
  for (const char* const upload : {"OUT.SRT", "schema.xmt"}) {
    EXPECT_EQ(design.run({"MERIDOC", "HALVORNE.001", "VEPDIF.CTL", "T", upload}, "p").exit_code,
              255);
  }
  // An incomplete list of arguments gives 1, unlike the 255 for a bad name.
  EXPECT_EQ(design.run({"MERIDOC", "HALVORNE.001"}).exit_code, 1);

  // With MINE as the translation file, a TRANS.XMT that was there already must survive the
  // cleanup, while MINE itself goes.
  design.write("TRANS.XMT", "somebody else's");
  EXPECT_EQ(translate_into("MINE").exit_code, 0);
  EXPECT_EQ(design.read("UP"), clean_upload());
  EXPECT_EQ(design.new_files(), (Names{"TRANS.XMT", "UP"}));
}

/// A design whose upload XFERDRV was stopped just before storing, its sources used up.
struct StoppedBeforeTheStore : Design {
  StoppedBeforeTheStore() {
    // The kill strikes the rename onto the target, when upload and journal are complete. The fault
    // ends with the constructor, so a test can call upload() again at once.
    const rig::Fault fault(*this, {.call = Call::rename, .file = target.c_str(), .kill = true});
    upload();
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(fault.struck());
    EXPECT_TRUE(exists("STORE.XMT"));
  }
};

TEST(UploadChain, AMovedOrCopiedDesignStoresItsOwnStoppedUpload) {
  const std::string clean = clean_upload();
  {
    StoppedBeforeTheStore design;
    // The journal was written under the old directory name and must still lead to the upload file
    // in the new one.
    std::filesystem::rename(design.root() / "SAMPLE", design.root() / "MOVED");
    design.working_directory = design.root() / "MOVED";
    EXPECT_THAT(design.upload().log, HasSubstr(saved));
    EXPECT_EQ(design.read(target), clean);
    EXPECT_EQ(design.new_files(), Names{});
  }
  StoppedBeforeTheStore design;
  std::filesystem::copy(
      design.root() / "SAMPLE", design.root() / "COPY",
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
  // The copy goes first. If its journal led back to the file in SAMPLE, that file would be used up
  // and the second pass would fail.
  for (const char* const directory : {"COPY", "SAMPLE"}) {
    design.working_directory = design.root() / directory;
    EXPECT_THAT(design.upload().log, HasSubstr(saved)) << directory;
    EXPECT_EQ(design.read(target), clean) << directory;
    EXPECT_EQ(design.new_files(), Names{}) << directory;
  }
}

TEST(UploadChain, NeverStoresAFileFromOutsideTheDesign) {
  const std::string clean = clean_upload();
  // A relative path, a full path and a link that lies in the design but leads out of it.
  for (const char* const named : {"..\\ELSEWHERE\\UP", "C:\\ELSEWHERE\\UP", "LINKED"}) {
    const Design design;
    std::filesystem::create_directory(design.root() / "ELSEWHERE");
    // The outside file is a complete upload, so its place is the only reason left to refuse it.
    design.write("../ELSEWHERE/UP", clean);
    std::filesystem::create_symlink("../ELSEWHERE/UP", design.path("LINKED"));
    // The first line of the journal names the upload file and the second the target.
    design.write("STORE.XMT", named + std::string("\r\nHARBOUR.UPL\r\n"));
    const whole_system::Files before = whole_system::files(design);
    EXPECT_THAT(design.upload().log,
                HasSubstr(named + std::string(": The upload file is not in the design directory")));
    whole_system::expect_same(whole_system::files(design), before);
  }
}

TEST(UploadChain, AStoppedStoreNeverGoesOverNorDeletesAFileThatTheDesignNeeds) {
  // The journal names what it names: the next run judges it as it would a new target.
  for (const std::string named : {"DESIGN.DB", "T.XMT", "..\\OTHER\\BL.PTR", "INPUT.XMT"}) {
    SCOPED_TRACE(named);
    const StoppedBeforeTheStore design;
    whole_system::make_lookalikes(design);
    const std::string journal = design.read("STORE.XMT");
    // Keeps the first line with its line feed and replaces the target in the second: 1A2B3C4D,
    // HARBOUR.UPL becomes 1A2B3C4D, DESIGN.DB.
    design.write("STORE.XMT", journal.substr(0, journal.find('\n') + 1) + named + "\r\n");
    expect_target_refused(design, named);
  }
  // Nor is such a file taken for the upload file, which goes once stored or found incomplete.
  for (const std::string named : {"DESIGN.DB", "T.XMT", "REQUEST.DBF", "INPUT.XMT"}) {
    SCOPED_TRACE(named);
    const Design design;
    whole_system::make_lookalikes(design);
    design.write("STORE.XMT", named + "\r\nHARBOUR.UPL\r\n");
    const whole_system::Files before = whole_system::files(design);
    EXPECT_THAT(design.upload().log,
                HasSubstr(named + ": The upload file is a file that the design needs◄┘"));
    // The named file could be lost by deletion as well as by overwriting, so the whole
    // installation is compared.
    whole_system::expect_same(whole_system::files(design), before);
  }
}

TEST(UploadChain, AStoppedStoreTakesAFullNameInTheDesignDirectoryForItsOwn) {
  const std::string clean = clean_upload();
  for (const bool host_path : {false, true}) {
    SCOPED_TRACE(host_path);
    const StoppedBeforeTheStore design;
    // As an older run wrote it.
    const std::string journal = design.read("STORE.XMT");
    // The name ends before the carriage return. With its eight characters, substr(8) below gives
    // the line end and the target line, which are put back behind the full name.
    const std::string unique = journal.substr(0, journal.find('\r'));
    const std::string full = host_path ? design.path(unique).string() : "C:\\SAMPLE\\" + unique;
    design.write("STORE.XMT", full + journal.substr(unique.size()));
    EXPECT_THAT(design.upload().log, HasSubstr(saved));
    EXPECT_EQ(design.read(target), clean);
    EXPECT_EQ(design.new_files(), Names{});
  }
}

TEST(Meridoc, KilledWhileItDeletesItsSourcesLeavesNoReducedUploadToTheNextRun) {
  // Brings a design to the point where MERIDOC can be started by itself.
  const auto pending = [](const Design& design) {
    EXPECT_EQ(design.run({"MORBIT", "U"}).exit_code, 0);
    EXPECT_EQ(design.run({"TRELLISK"}).exit_code, 0);
  };
  const Design alone;
  pending(alone);
  ASSERT_EQ(alone.run({"MERIDOC"}, "s").exit_code, 0);
  // The reference is every file after an undisturbed run, not just the target.
  const whole_system::Files done = whole_system::files(alone);
  for (rig::FaultRule rule{.call = Call::remove, .kill = true};; ++rule.after) {
    SCOPED_TRACE(rule.after);
    Design design;
    pending(design);
    rig::Fault fault(design, rule);
    design.run({"MERIDOC"}, "s");
    fault.lift();
    if (!fault.struck()) break;
    EXPECT_EQ(design.run({"MERIDOC"}, "s").exit_code, 0);
    // If the second run had built an upload from the sources that the killed one had not yet
    // deleted, the target would be shorter and differ here.
    whole_system::expect_same(whole_system::files(design), done);
  }
}

TEST(Meridoc, RefusesToWriteOverAFileThatTheRunReadsOrTheDesignNeeds) {
  const Design design;
  design.run({"MORBIT", "U"});
  std::filesystem::create_symlink("REQUEST.DBF", design.path("LINK"));
  // This makes STOCK.UPL a file that the run reads, so stock.upl in the list below must be
  // refused.
  design.write("INPUT.XMT", "STOCK.UPL\n");
  whole_system::make_lookalikes(design);
  const Names before = design.names();
  const whole_system::Files all = whole_system::files(design);
  Names names{"request.dbf",
              "BL.PTR",
              "OUTPUT.XMT",
              ".\\INPUT.XMT",
              "stock.upl",
              "HBORDERS.CSF",
              "HBORDERS.KUR",
              "LINK",
              "C:\\PROGRAMS\\VEPDIF.CTL",
              "..\\PROGRAMS\\DESIGN.MDL",
              "..\\SAMPLE\\design.db",
              "ORDERS.LDS",
              "\\programs\\PARAMS.DAT",
              "BUILT.XMT"};
  names.insert(names.end(), whole_system::lookalikes.begin(), whole_system::lookalikes.end());
  for (const std::string& name : names) {
    // Each name is tried as the upload and as the translation file, while the other place gets an
    // acceptable name.
    for (const bool as_upload : {true, false}) {
      const auto outcome = design.run({"MERIDOC", "HALVORNE.001", "VEPDIF.CTL",
                                       as_upload ? "TRANS.XMT" : name, as_upload ? name : "UP"},
                                      "p");
      EXPECT_EQ(outcome.exit_code, 255) << name;
      EXPECT_THAT(outcome.log, HasSubstr(as_upload ? "Invalid upload file name: "
                                                   : "Invalid translation file name: "));
      EXPECT_EQ(design.names(), before) << name;
    }
  }
  // The input data is deleted once it is used.
  names = {"design.db", "ORDERS.LDS", "C:\\PROGRAMS\\PARAMS.DAT"};
  names.insert(names.end(), whole_system::lookalikes.begin(), whole_system::lookalikes.end());
  for (const std::string& name : names) {
    const auto outcome = design.run({"MERIDOC", name, "VEPDIF.CTL", "TRANS.XMT", "UP"}, "p");
    EXPECT_EQ(outcome.exit_code, 255) << name;
    EXPECT_THAT(outcome.log, HasSubstr("Invalid input file name: " + name));
    EXPECT_EQ(design.names(), before) << name;
  }
  whole_system::expect_same(whole_system::files(design), all);
}

TEST(Command, SortsInByteOrderAndPassesExitCodesOn) {
  Design design;
  // Under this locale a sort would normally not go by byte values, so it must not reach the
  // comparison.
  design.environment["LC_ALL"] = "en_US.UTF-8";
  design.write("IN", dos("b\n\x82\nB c\na\nB\n"));
  EXPECT_EQ(design.run({"COMMAND", "/c", "sort<in > OUT"}).exit_code, 0);
  EXPECT_EQ(design.read("OUT"), dos("B\nB c\na\nb\n\x82\n"));

  design.write_script("SEVEN", "echo \"$2\"; exit 7");
  // The program must get $HOME;b unchanged as its second argument. A shell would have expanded
  // $HOME and ended the command at the semicolon. The redirection works although it is a separate
  // argument.
  EXPECT_EQ(design.run({"COMMAND", "/C", "SEVEN a $HOME;b", ">OUT"}).exit_code, 7);
  EXPECT_EQ(design.read("OUT"), "$HOME;b\n");
  for (const char* const line : {"SORT <GONE >NEW", "SORT <IN >", "SORT <IN | SEVEN", "NONE", ""}) {
    EXPECT_EQ(design.run({"COMMAND", "/C", line}).exit_code, 1) << line;
  }
  // The missing input GONE has to be noticed before the output file is made.
  EXPECT_THAT(design.names(), Not(Contains("NEW")));
}

TEST(UploadChain, AHugeLineInAnyOfItsFilesIsNotHeld) {
  const std::filesystem::path files[] = {"OUTPUT.XMT", "VEP.XMT",    "BL.PTR",
                                         "INPUT.XMT",  "SCHEMA.XMT", "C/PROGRAMS/VEPDIF.CTL"};
  for (const auto& file : files) {
    SCOPED_TRACE(file);
    Design design;
    // Memory that is given back must count as given back.
    design.environment["ASAN_OPTIONS"] += ":quarantine_size_mb=0";
    // A path with a directory counts from the scratch directory, a bare name from the design.
    const auto path = file.has_parent_path() ? design.scratch() / file : design.path(file);
    // A hole after the first line, which reads as a line of zeros without an end.
    std::filesystem::resize_file(path, std::uintmax_t{300} << 20);
    // The run may fail, but it must not die of a signal, which would show as 128 or more.
    EXPECT_LT(design.upload().exit_code, 128);
    rusage usage{};
    // The figure is the peak of the largest child waited for so far, in kilobytes on Linux, so
    // 153600 makes 150. It never falls again: after one file exceeds the limit, the later ones
    // fail too.
    getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LT(usage.ru_maxrss / 1024, 150) << "megabytes at the most";
  }
}

}  // namespace
