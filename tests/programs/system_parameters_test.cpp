/*
 * Runs Q63, and the KOLVEN program that its printer option starts, on a sample installation that
 * each test makes for itself, and judges them by log, exit code and the bytes left on disk. Keys
 * go in one string where a whole run is enough; a terminal or a background run is used where a
 * test must see the screen, or act, before the next key. Option A changes the pointer file in the
 * design directory, options B and C the parameter file in the shared program directory. The later
 * tests therefore turn on two things: a lock on that directory, and faults injected into single
 * system calls.
 */
#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <thread>

#include "rig/rig.h"
#include "whole_system.h"

namespace {

using namespace rig::key;
using rig::Call;
using rig::dos;
using testing::AllOf;
using testing::AnyOf;
using testing::ContainsRegex;
using testing::Each;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Clears a message that waits for a key, so that the keys after it reach the form again.
const std::string any_key = " ";
// Goes before a new value in the key strings, since what the field already shows would otherwise
// stay beside it.
const std::string erase = ctrl_backspace + del;
// The log shows Q63's answer between angle brackets, so an empty pair means that none was given.
const std::string no_answer = "<>";
const std::string printer_answer = "<Set by Q63 (option B).>";

const std::string parameters = "../PROGRAMS/PARAMS.DAT";
// Ends in a bare line feed: it has to pass through dos() before it is written to a parameter file
// or compared with one.
const std::string colours = "S1 012,014,007,112,011,014,015,048,010\n";

rig::Command q63(const std::string& option) { return {ANSWER_PARENT, "Q63", "BL.PTR", option}; }

// The count must not be negative, as the recursion ends only at zero. repeated("027,", 2) gives
// "027,027,".
std::string repeated(const std::string& text, int count) {
  return count == 0 ? "" : text + repeated(text, count - 1);
}

/// Every file of the design directory and of the program directory, except the programs.
std::map<std::string, std::string> files(const rig::Installation& site) {
  // Keyed by the bare name: if both directories held a file of one name, the program directory's,
  // read second, would replace the other.
  std::map<std::string, std::string> contents;
  for (const std::string directory : {"./", "../PROGRAMS/"}) {
    for (const std::string& name : site.names(directory)) {
      // The programs are the names without a dot.
      if (name.find('.') != std::string::npos) contents[name] = site.read(directory + name);
    }
  }
  return contents;
}

std::string report(const rig::Installation& site) {
  // Takes away what earlier reports printed, so that the text returned is this report's alone.
  site.remove(site.printer());
  EXPECT_EQ(site.run({"R2201", "C:\\PROGRAMS", "BL"}, enter + "Y" + enter).exit_code, 0);
  return site.read(site.printer());
}

void expect_fatal(const rig::Outcome& outcome, int code, const std::string& text) {
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_THAT(outcome.log, HasSubstr("B00  BRINDLEAF FATAL ERROR"));
  // The blanks before the number and the line end after it pin the whole code: 1 matches neither
  // 11 nor 13.
  EXPECT_THAT(outcome.log, ContainsRegex("Error code    : +" + std::to_string(code) + "\n"));
  EXPECT_THAT(outcome.log, HasSubstr("Description   : " + text));
}

TEST(Q63, RefusesABadCommandLine) {
  const rig::Installation site;
  const rig::Outcome asked = site.run({"Q63"}, enter);
  EXPECT_THAT(asked.log, HasSubstr("LAST_PARM"));
  expect_fatal(asked, 0, "Insufficient parameters.");
  expect_fatal(site.run({"Q63", "BL.PTR"}), 1, "Invalid option.");
  expect_fatal(site.run(q63("a")), 1, "Invalid option.");
  // The option itself passes here, as its first letter is A; what is missing is the argument after
  // it. Hence code 2, where a bare Q63 gives code 0 with the same text.
  expect_fatal(site.run({"Q63", "BL.PTR", "ANYTHING"}), 2, "Insufficient parameters.");
  // Only the first letter of the option counts, and it must be a capital: "Apple" opens the title
  // form, while "a" was refused above.
  const rig::Outcome any_word = site.run(q63("Apple"), escape);
  EXPECT_EQ(any_word.exit_code, 0);
  EXPECT_THAT(any_word.log, HasSubstr("Listing title"));

  const rig::Outcome no_pointer = site.run({"Q63", "NONE.PTR", "x"});
  EXPECT_EQ(no_pointer.exit_code, 1);
  EXPECT_THAT(no_pointer.log, HasSubstr("File not found: NONE.PTR"));
}

TEST(Q63, EscapeAndTheEndOfTheInputChangeNothing) {
  const rig::Installation site;
  // One snapshot serves all six runs, three options with two endings each, so a change made by any
  // of them also shows in the later ones.
  const auto before = files(site);
  for (const auto& [option, keys] :
       std::map<std::string, std::string>{{"A", "x"}, {"B", erase + "matrix\t"}, {"C", "1\t"}}) {
    // Escape is an orderly way out with code 0; input that ends while the form is open gives code
    // 2. Neither may give an answer or store what was typed before it.
    for (const auto& [ending, exit_code] : std::map<std::string, int>{{escape, 0}, {"", 2}}) {
      const rig::Outcome outcome = site.run(q63(option), keys + ending);
      EXPECT_EQ(outcome.exit_code, exit_code) << option;
      EXPECT_THAT(outcome.log, HasSubstr(no_answer)) << option;
      EXPECT_TRUE(files(site) == before) << option;
    }
  }
}

TEST(ListingTitle, HeadsTheNextReport) {
  const rig::Installation site;
  rig::Terminal terminal(site, q63("A"));
  ASSERT_TRUE(terminal.shows(5, "Listing title     Harbour Books Order Processing"));
  terminal.type(f1);
  ASSERT_TRUE(terminal.shows("every report page"));
  // Closes only the help text; the form has to be there still, with its old title.
  terminal.type(escape);
  ASSERT_TRUE(terminal.shows(5, "Harbour Books"));
  terminal.type(erase + "Spring catalogue" + enter);
  EXPECT_TRUE(terminal.shows("<Spring catalogue>"));
  EXPECT_EQ(terminal.exit_code(), 0);

  EXPECT_EQ(site.read("BL.PTR"), dos("C:\\PROGRAMS\nSAMPLE\nSpring catalogue\n"));
  EXPECT_THAT(report(site), HasSubstr(" Spring catalogue "));
}

TEST(ListingTitle, IsNeverStoredEmptyAndTabStoresItAtOnceBesideTheOtherLinesAsTheyWere) {
  const rig::Installation site;
  // Blanks behind the program directory are no part of it.
  site.write("BL.PTR", dos("C:\\PROGRAMS  \n kept as it is \n"));
  // The file has no third line, so the title starts empty and the first Enter brings a message,
  // which any_key clears. The stored title is "air": "ir" takes the place of the "d" that the
  // cursor went back to, and the "x" and Escape sent after the down key come too late to matter.
  const rig::Outcome outcome =
      site.run(q63("A"), enter + any_key + "ad" + left + tab + "ir" + down + "x" + escape);
  EXPECT_THAT(outcome.log, HasSubstr("<air>"));
  // The title becomes the third line, while the blanks at the end of the first line and around the
  // second stay byte for byte.
  EXPECT_EQ(site.read("BL.PTR"), dos("C:\\PROGRAMS  \n kept as it is \nair\n"));
  EXPECT_THAT(report(site), HasSubstr(" air "));
}

TEST(PrinterSetUp, APickedPrinterChangesTheNextReport) {
  const rig::Installation site;
  const std::string plain = report(site);
  EXPECT_THAT(plain, Not(HasSubstr("\033")));

  rig::Terminal terminal(site, q63("B"));
  ASSERT_TRUE(terminal.shows(4, "66"));
  // The question about draft or NLQ is not shown for the plain printer; it appears in this row
  // once MATRIX is picked.
  EXPECT_EQ(terminal.row(6), "");
  terminal.type(f2);
  ASSERT_TRUE(terminal.shows("MATRIX"));
  terminal.type(home + enter);
  ASSERT_TRUE(terminal.shows(6, std::string(22, ' ') + "(D)raft or (N)LQ: D"));
  terminal.type(erase + "72" + enter + "n" + enter);
  EXPECT_TRUE(terminal.shows(printer_answer));
  EXPECT_EQ(terminal.exit_code(), 0);

  auto now = files(site);
  EXPECT_THAT(now["PARAMS.DAT"], EndsWith(dos("NT 027,080\nPQ N\nPN MATRIX\n")));
  // The answers choose the files by their last letter. Quality N takes MATRIX.RSA and D takes
  // MATRIX.RSB; page length 66 takes the .RPA layouts, 70 the .RPB and 72 the .RPC. Here N and 72
  // were typed, so RR.CNF comes from .RSA and LISTING.RP1 from .RPC.
  EXPECT_EQ(now["RR.CNF"], now["MATRIX.RSA"]);
  EXPECT_EQ(now["LISTING.RP1"], now["LISTING.RPC"]);
  EXPECT_THAT(report(site), StartsWith("\033@\033x\001\033CH\033P"));
}

TEST(PrinterSetUp, F2ListsThePrintersWhereverTheProgramDirectoryIsNamedFrom) {
  rig::Installation site;
  std::filesystem::create_directories(site.root() / "WORK" / "DESIGN");
  // Two levels below the root, so that the relative name in the first round leads to the same
  // program directory as the absolute one in the second.
  site.working_directory = site.root() / "WORK" / "DESIGN";
  for (const std::string programs : {"..\\..\\PROGRAMS", "C:\\PROGRAMS"}) {
    SCOPED_TRACE(programs);
    site.write("BL.PTR", dos(programs + "\nDESIGN\nTitle\n"));
    rig::Terminal terminal(site, q63("B"));
    ASSERT_TRUE(terminal.shows(4, "66"));
    terminal.type(f2);
    ASSERT_TRUE(terminal.shows("MATRIX"));
    terminal.type(escape);
    // The first Escape may close only the list. Waiting until it has gone shows that the second
    // one is what ends the form.
    ASSERT_TRUE(terminal.stops_showing("MATRIX"));
    terminal.type(escape);
    EXPECT_EQ(terminal.exit_code(), 0);
  }
}

TEST(PrinterSetUp, GoingBackToThePlainPrinterGivesTheShippedLines) {
  const rig::Installation site;
  const auto before = files(site);
  // F9 at once stores the form as it stands; for the printer already installed that must leave
  // each file as it was.
  EXPECT_THAT(site.run(q63("B"), f9).log, HasSubstr(printer_answer));
  EXPECT_TRUE(files(site) == before);

  // The quality is not typed and stays at D, which is why the .RSB file is expected below, with
  // .RPB for length 70.
  site.run(q63("B"), erase + "matrix" + tab + erase + "70" + f9);
  auto now = files(site);
  EXPECT_THAT(now["PARAMS.DAT"], HasSubstr("PI 027,064,027,120,000\r"));
  EXPECT_EQ(now["RR.CNF"], now["MATRIX.RSB"]);
  EXPECT_EQ(now["LISTING.RP1"], now["LISTING.RPB"]);

  EXPECT_EQ(site.run(q63("B"), erase + "plain" + down + erase + "66" + enter).exit_code, 0);
  now = files(site);
  const std::string& shipped = before.at("PARAMS.DAT");
  // The shipped file has a PQ line without a value. After the detour through MATRIX that line is
  // gone, so the expected text is the shipped one up to it, followed by the printer's name.
  EXPECT_EQ(now["PARAMS.DAT"], shipped.substr(0, shipped.find("PQ\r")) + dos("PN PLAIN\n"));
  EXPECT_EQ(now["LISTING.RP1"], now["LISTING.RPA"]);
}

TEST(PrinterSetUp, RewritesOnlyItsOwnLines) {
  const rig::Installation site;
  // Stands in for the real program and only records its arguments, so whatever changes in the
  // parameter file below is Q63's own work. The relative path works from both directories because
  // they have the same parent.
  site.write_script("KOLVEN", "echo \"$@\" > ../arguments");
  // A set-up file may name another printer: "alias" is typed, but MATRIX is what gets installed
  // and written to the PN line.
  site.write("../PROGRAMS/ALIAS.PSB", "PN MATRIX\nPQ D\n");
  // A second layout shows that each .RPB file is copied to its .RP1, not LISTING alone.
  site.write("../PROGRAMS/SECOND.RPB", "second");
  // 126 characters, which must come through the rewriting uncut.
  const std::string long_line = "PI " + repeated("027,", 30) + "064\n";

  const std::string two_lengths =
      dos("PQ N\nPL 066\nPN OLD\n\n" + colours + long_line + "PL 072\n");
  site.write(parameters, two_lengths);
  site.run(q63("B"), erase + "alias" + enter + erase + "70" + f9);
  EXPECT_EQ(site.read("../arguments"), "PARAMS.DAT MATRIX.PSB\n");
  // Both PL lines get the new length where they stand. The old PQ and PN lines and the blank line
  // are dropped, and the new PQ and PN go to the end.
  EXPECT_EQ(site.read(parameters),
            dos("PL 070\n" + colours + long_line + "PL 070\nPQ D\nPN MATRIX\n"));
  EXPECT_EQ(site.read("../PROGRAMS/PARAMS.BAK"), two_lengths);
  EXPECT_EQ(site.read("../PROGRAMS/SECOND.RP1"), "second");

  // No printer and no page length in the file: both fields start empty, so "plain" needs no erase
  // before it, and the new PL line has to be added.
  site.write(parameters, dos(colours));
  // F9 stops at the empty length and Enter at 67, each with a message that any_key clears; only 72
  // gets through.
  const rig::Outcome no_length =
      site.run(q63("B"), "plain" + f9 + any_key + "67" + enter + any_key + erase + "72" + enter);
  EXPECT_THAT(no_length.log, HasSubstr("must be 66, 70 or 72"));
  EXPECT_EQ(site.read(parameters), dos(colours + "PL 072\nPN PLAIN\n"));
}

TEST(PrinterSetUp, RefusesANameThatIsNoPrinter) {
  const rig::Installation site;
  // A refusal is not fatal: any_key clears the message, the form is still open, and Escape leaves
  // it with code 0 and no answer.
  const auto expect_refused = [&](const std::string& keys) {
    const rig::Outcome outcome = site.run(q63("B"), keys + any_key + escape);
    EXPECT_THAT(outcome.log, HasSubstr("no usable set-up file"));
    EXPECT_THAT(outcome.log, HasSubstr(no_answer));
    EXPECT_EQ(outcome.exit_code, 0);
  };
  expect_refused(erase + "none" + f9);
  // A path, a blank, a wildcard, and nine characters where a DOS name has room for eight.
  for (const std::string name : {"..\\PLAIN", "PLAIN X", "PL*", "NINECHARS"}) {
    SCOPED_TRACE(name);
    site.write("../PROGRAMS/BAD.PSB", "PN " + name + "\n");
    expect_refused(erase + "bad" + f9);
    // The same name has to be refused when it is picked from the list instead of typed; BAD is
    // expected to stand first there.
    expect_refused(f2 + home + enter);
  }
  // The name that is already stored gets the same check, though nobody typed it.
  site.set_parameter("PN PL*");
  expect_refused(f9);
}

TEST(PrinterSetUp, GoingBackChecksNothingAndAcceptingTheNameResetsThePageLength) {
  const rig::Installation site;
  const auto before = files(site);
  // F2 offers the list on the name only.
  const std::string back = tab + erase + "67" + f2 + up + erase + "none" + shift_tab + up;
  const rig::Outcome outcome = site.run(q63("B"), back + erase + "plain" + f9);
  EXPECT_THAT(outcome.log, Not(HasSubstr("must be 66, 70 or 72")));
  EXPECT_THAT(outcome.log, Not(HasSubstr("no usable set-up file")));
  EXPECT_THAT(outcome.log, Not(HasSubstr("MATRIX")));
  EXPECT_THAT(outcome.log, HasSubstr(printer_answer));
  EXPECT_TRUE(files(site) == before);
}

TEST(PrinterSetUp, AFailedStepIsFatalAndNotAnswered) {
  struct Case {
    std::string file;
    /// Otherwise the file is missing.
    bool is_directory;
    int code;
    std::string text;
  };
  for (const Case& damage : std::vector<Case>{
           {"KOLVEN", false, 3, "Failed to update PARAMS.DAT"},
           {"MATRIX.PSA", false, 3, "Failed to update PARAMS.DAT"},
           {"MATRIX.RSA", false, 4, "Failed to copy RR.CNF"},
           {"LISTING.RPA", false, 5, "No RP1 files to copy."},
           {"LISTING.RP1", true, 6, "Failed to copy to *.RP1"},
           {"PARAMS.BAK", true, 3, "Failed to update PARAMS.DAT"},
       }) {
    SCOPED_TRACE(damage.file);
    const rig::Installation site;
    // The removal comes first in both kinds of case, since a directory can only be made where no
    // file of that name is left.
    site.remove(site.programs() / damage.file);
    if (damage.is_directory) std::filesystem::create_directory(site.programs() / damage.file);
    // N with the length left at 66 selects the files whose last letter is A, which are the ones
    // that the table removes.
    const rig::Outcome outcome = site.run(q63("B"), erase + "matrix" + tab + tab + "N" + enter);
    expect_fatal(outcome, damage.code, damage.text);
    EXPECT_THAT(outcome.log, HasSubstr(no_answer));
    // A failed step must also clean up its half-made files.
    EXPECT_THAT(site.names(site.programs()), Each(Not(EndsWith(".$$$"))));
  }

  // The new PARAMS.DAT is the last file made to take the place of another: after KOLVEN's, RR.CNF
  // and the layouts.
  rig::Installation site;
  const std::vector<std::string> names = site.names(site.programs());
  const auto layouts =
      std::ranges::count_if(names, [](const auto& name) { return name.ends_with(".RPA"); });
  // Counts the layouts instead of assuming a number, so the fault still meets PARAMS.$$$ when
  // layouts are added. With one .RPA layout three opens are let through and the fourth fails.
  const rig::Fault fault(site, {.call = Call::open, .file = "*.$$$", .after = 2 + layouts});
  const rig::Outcome outcome = site.run(q63("B"), erase + "matrix" + tab + tab + "N" + enter);
  expect_fatal(outcome, 8, "Fatal error attempting to open PARAMS.$$$");
  EXPECT_THAT(outcome.log, HasSubstr(no_answer));
}

TEST(PrinterSetUp, IsNotAnsweredWhenTheDesignDirectoryHasGone) {
  const rig::Installation site;
  // Q63 starts KOLVEN in the program directory, so ../SAMPLE is the design directory that Q63 has
  // to return to. By then the steps before the return have been done, yet no answer may be given.
  site.write_script("KOLVEN", "mv ../SAMPLE ../MOVED");
  const rig::Outcome outcome = site.run(q63("B"), erase + "matrix" + f9);
  expect_fatal(outcome, 11, "Failed to change back to design directory.");
  EXPECT_THAT(outcome.log, HasSubstr(no_answer));
}

TEST(Kolven, ReplacesOrAddsThePrinterLinesOnly) {
  const rig::Installation site;
  site.write("P.DAT", dos("BO 001\nS3 007\n\nBO 002\nTF 012\n"));
  site.write("X.PSB", "* remark\nS3 001\nBO\nNT 027,080\n");
  // Both BO lines are replaced where they stand, and NT, which the file lacks, is added at the
  // end. The remark is not copied, and S3 keeps 007 although the set-up file has 001.
  const std::string updated = dos("BO\nS3 007\n\nBO\nTF 012\nNT 027,080\n");
  EXPECT_EQ(site.run({"KOLVEN", "P.DAT", "X.PSB"}).exit_code, 0);
  EXPECT_EQ(site.read("P.DAT"), updated);

  EXPECT_EQ(site.run({"KOLVEN", "P.DAT"}).exit_code, 1);
  EXPECT_EQ(site.run({"KOLVEN", "P.DAT", "NONE.PSB"}).exit_code, 1);
  EXPECT_EQ(site.run({"KOLVEN", "NONE.DAT", "X.PSB"}).exit_code, 1);
  // The three failed runs must leave the earlier result alone, and the last of them must not
  // create the file that it was told to update.
  EXPECT_EQ(site.read("P.DAT"), updated);
  EXPECT_FALSE(site.exists("NONE.DAT"));
}

TEST(ColourLines, GoToTheTopAndLeaveEveryOtherLineAsItWas) {
  const rig::Installation site;
  // Neighbours that the rewriting must not touch: a line without a blank after its key, an empty
  // line and an unknown key.
  const std::string first = colours + "DP10,20,30\n\nX\n";
  const std::string last = "PX\nPI " + repeated("027,", 70) + "\n";
  site.write(parameters, dos("DB 001\n" + first + "M1 003,012,01\nDB 009\n" + last));

  rig::Terminal terminal(site, q63("C"));
  // Waits for the last field to be drawn, so that the rows read next are complete.
  ASSERT_TRUE(terminal.reaches([&] { return terminal.row(19).ends_with(" 0"); }));
  // Of the two DB lines the later one, 009, is shown.
  EXPECT_EQ(terminal.row(3).substr(24), "9");
  EXPECT_EQ(terminal.row(5).substr(54), "12");
  EXPECT_TRUE(site.exists("params.tmp"));
  // Enter keeps the 9 and goes to the first pen, which becomes 15. Fifteen tabs lead from there to
  // the sixteenth pen; the one too many and the down key must not move the cursor off it.
  terminal.type(enter + erase + "15" + repeated(tab, 16) + erase + "7" + down + enter);
  // Option C gives no answer even when it stores, so the exit code and the file have to tell
  // success.
  EXPECT_TRUE(terminal.shows(no_answer));
  EXPECT_EQ(terminal.exit_code(), 0);

  // One DB and one M1 line now head the file and the old ones are gone. M1 has sixteen values:
  // 015, the kept 012, thirteen zeros and 007. The third is 000 because the old line broke off at
  // "01".
  EXPECT_EQ(site.read(parameters),
            dos("DB 009\nM1 015,012," + repeated("000,", 13) + "007,\n" + first + last));
  EXPECT_FALSE(site.exists("params.tmp"));
}

TEST(ColourLines, F9StopsAtAFieldThatWasLeftEmptyOrTooHigh) {
  const rig::Installation site;
  site.set_parameter("M1 " + repeated("001,", 16));
  // From the first field four tabs reach the fourth pen, which is emptied; Up goes to the third,
  // which gets 16, one above the limit. The shift-tabs then return to the top.
  const std::string spoil = repeated(tab, 4) + erase + up + erase + "16" + repeated(shift_tab, 4);
  // F9 goes to the first bad field each time: the third pen is mended with 2, then the fourth with
  // 3, as the expected M1 line shows.
  const std::string mend = any_key + erase + "2" + f9 + any_key + erase + "3" + f9;
  const rig::Outcome outcome = site.run(q63("C"), spoil + f9 + mend);
  EXPECT_THAT(outcome.log, HasSubstr("from 0 to 15."));
  EXPECT_THAT(site.read(parameters), StartsWith("DB 000\r\nM1 001,001,002,003,001,"));
}

TEST(ColourLines, OfTwoStartedAtOnceOneOpensTheFormAndTheOtherSaysThatTheWorkFileIsThere) {
  // The outcome hangs on timing, so one round would prove little.
  for (int round = 0; round < 20; ++round) {
    const rig::Installation site;
    std::vector<std::unique_ptr<whole_system::Run>> runs;
    for (int n = 0; n < 2; ++n) {
      runs.push_back(std::make_unique<whole_system::Run>(site, q63("C"), "", true));
    }
    // Each waits, in the form or at the message, for keys that do not come.
    const auto refused = [&](const auto& run) {
      return run->log().find("params.tmp is in") != std::string::npos;
    };
    const auto settled = [&](const auto& run) {
      return refused(run) || run->log().find("Colour number") != std::string::npos;
    };
    // Gives both runs up to 20 seconds, 2000 waits of 10 ms, to show either the form or the
    // message.
    for (int tries = 0; tries < 2000 && !std::ranges::all_of(runs, settled); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Two refusals would mean that nobody can work, none that both hold the same work file.
    EXPECT_EQ(std::ranges::count_if(runs, refused), 1) << "round " << round;
    for (const auto& run : runs) {
      // Both still wait for keys; without the end of the input finish() would have nothing to wait
      // for.
      run->end_keys();
      static_cast<void>(run->finish());
    }
    EXPECT_FALSE(site.exists("params.tmp"));
    if (testing::Test::HasFailure()) break;
  }
}

TEST(ColourLines, LeaveAWorkFileOfAnotherRunAlone) {
  const rig::Installation site;
  site.write("params.tmp", "in use");
  const auto before = files(site);
  // Even if the keys after the message are taken, nothing may be stored and the other run's file
  // must stay.
  EXPECT_THAT(site.run(q63("C"), any_key + "1" + f9).log, HasSubstr("params.tmp"));
  EXPECT_TRUE(files(site) == before);
}

TEST(ColourLines, OpenTheFormWhenAnotherRunEndsRightAfterTheWorkFileWasRefused) {
  whole_system::for_each_round(3, [](std::mt19937& dice) {
    rig::Installation site;
    site.write("params.tmp", "another run's");
    const std::string before = site.read(parameters);
    {
      // Q63 stops as it looks for the work file that it could not make; meanwhile the other run
      // ends and removes its own.
      const rig::Fault fault(site, {.call = Call::space, .kill = true, .signal = SIGSTOP});
      whole_system::Run colours(site, {"Q63", "BL.PTR", "C", "x"}, f9);
      const auto outcome =
          whole_system::go_on_after_stop(fault, colours, dice, [&] { site.remove("params.tmp"); });
      ASSERT_TRUE(outcome);
      EXPECT_EQ(outcome->exit_code, 0) << outcome->log;
      EXPECT_THAT(outcome->log, HasSubstr("Colour number"));
    }
    EXPECT_FALSE(site.exists("params.tmp"));
    EXPECT_EQ(site.read(parameters), before);
  });
}

/// Another program that changes PARAMS.DAT: it keeps the program directory to itself.
struct ParametersInUse {
  // The lock is on the directory, not on PARAMS.DAT, which is replaced by renaming and would take
  // a lock on the old file away with it. O_CLOEXEC keeps programs started later from inheriting
  // the descriptor, which would hold the lock beyond this object's life. LOCK_NB makes a lock that
  // is already taken fail the test at once instead of hanging it.
  explicit ParametersInUse(const rig::Installation& site)
      : directory(open(site.programs().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(flock(directory.get(), LOCK_EX | LOCK_NB), 0);
  }
  // Holds the lock for as long as it is open, so destroying the object lets the waiting program go
  // on.
  host::Descriptor directory;
};

TEST(ColourLines, KeepAPrinterThatAnotherDesignInstalledWhileTheFormWasOpen) {
  rig::Installation site;
  // Copied before the form opens, so that the second design does not get a params.tmp of its own.
  std::filesystem::copy(site.working_directory, site.root() / "OTHER");
  rig::Terminal colours_form(site, q63("C"));
  ASSERT_TRUE(colours_form.shows("Pen for each colour"));

  // Applies to runs started from here on; the open form stays in the first design.
  site.working_directory = site.root() / "OTHER";
  EXPECT_THAT(site.run(q63("B"), erase + "matrix" + f9).log, HasSubstr(printer_answer));
  const std::string with_matrix = site.read(parameters);
  ASSERT_THAT(with_matrix, HasSubstr("PN MATRIX\r"));
  ASSERT_THAT(with_matrix, StartsWith("DB 000\r\nM1 001,001,002,003,004,005,006,001,"));

  colours_form.type(erase + "7" + f9);
  EXPECT_EQ(colours_form.exit_code(), 0);
  // Only the first line may differ from what the other design left. The form therefore has to read
  // the file again when it stores, since writing back what it read on opening would lose MATRIX.
  EXPECT_EQ(site.read(parameters), "DB 007" + with_matrix.substr(with_matrix.find('\r')));
}

TEST(PrinterSetUp, InstallsTheChosenPrinterOverOneThatAnotherDesignInstalledMeanwhile) {
  rig::Installation site;
  std::filesystem::copy(site.working_directory, site.root() / "OTHER");
  rig::Terminal printer_form(site, q63("B"));
  ASSERT_TRUE(printer_form.shows(2, "PLAIN"));

  site.working_directory = site.root() / "OTHER";
  EXPECT_THAT(site.run(q63("B"), erase + "matrix" + f9).log, HasSubstr(printer_answer));
  // Nothing was typed and the form still shows PLAIN, but the file now says MATRIX: the choice on
  // the screen must be stored even though it looks unchanged.
  printer_form.type(f9);
  EXPECT_EQ(printer_form.exit_code(), 0);
  EXPECT_THAT(site.read(parameters), EndsWith("\r\nPN PLAIN\r\n"));
}

TEST(ColourLines, WaitForAnotherWriterOfTheParameterFile) {
  rig::Installation site;
  const std::string before = site.read(parameters);
  auto in_use = std::make_unique<ParametersInUse>(site);
  rig::Terminal colours_form(site, q63("C"));
  ASSERT_TRUE(colours_form.shows("Pen for each colour"));
  colours_form.type(erase + "3" + f9);
  ASSERT_TRUE(colours_form.shows(22, "Another program is changing PARAMS.DAT. Waiting ..."));
  // The message alone is not enough: nothing may be written until the other program lets go.
  EXPECT_EQ(site.read(parameters), before);
  in_use.reset();
  EXPECT_EQ(colours_form.exit_code(), 0);
  EXPECT_THAT(site.read(parameters), StartsWith("DB 003\r\n"));
  EXPECT_FALSE(site.exists("params.tmp"));
}

// KOLVEN, started under option B's hold, shares it: it would otherwise wait for option B itself.
TEST(PrinterSetUp, WaitsForAnotherWriterOfTheParameterFileAndSharesItsHoldWithKolven) {
  rig::Installation site;
  const std::string before = site.read(parameters);
  auto in_use = std::make_unique<ParametersInUse>(site);
  rig::Terminal printer_form(site, q63("B"));
  ASSERT_TRUE(printer_form.shows(2, "PLAIN"));
  printer_form.type(erase + "matrix" + f9);
  ASSERT_TRUE(printer_form.shows(22, "Another program is changing PARAMS.DAT. Waiting ..."));
  EXPECT_EQ(site.read(parameters), before);
  in_use.reset();
  EXPECT_TRUE(printer_form.shows(printer_answer));
  EXPECT_EQ(printer_form.exit_code(), 0);
  EXPECT_THAT(site.read(parameters), EndsWith("\r\nPN MATRIX\r\n"));

  const auto started = std::chrono::steady_clock::now();
  const rig::Outcome outcome = site.run(q63("B"), erase + "plain" + f9);
  // If KOLVEN waited for the hold of the Q63 that started it, the run would take longer than this
  // or end in an error.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4)) << outcome.log;
  EXPECT_THAT(outcome.log, AllOf(HasSubstr(printer_answer), Not(HasSubstr("KOLVEN"))));
  EXPECT_THAT(site.read(parameters), EndsWith("\r\nPN PLAIN\r\n"));
}

TEST(PrinterSetUp, GivesUpOnAParameterFileThatAnotherProgramKeeps) {
  rig::Installation site;
  const std::string before = site.read(parameters);
  // Kept to the end of the test, unlike above, so that the wait has to run out.
  const ParametersInUse in_use(site);
  expect_fatal(site.run(q63("B"), erase + "matrix" + f9), 12,
               "PARAMS.DAT is in use by another program.");
  EXPECT_EQ(site.read(parameters), before);
}

// A disk without locks is no other program: each writer says so in its own words.
TEST(PrinterSetUp, SaysSoWhenTheProgramDirectoryCannotBeLocked) {
  rig::Installation site;
  const std::string before = site.read(parameters);
  const rig::Fault fault(site, {.call = Call::lock, .file = "PROGRAMS", .error = ENOLCK});
  const rig::Outcome option_b = site.run(q63("B"), erase + "matrix" + f9);
  expect_fatal(option_b, 13, "PARAMS.DAT cannot be kept from other programs");
  EXPECT_THAT(option_b.log, Not(HasSubstr("in use by another program")));
  expect_fatal(site.run(q63("C"), erase + "3" + f9), 13,
               "PARAMS.DAT cannot be kept from other programs");
  // KOLVEN is started directly here and is given the set-up file by its bare name, so it must run
  // in the program directory.
  site.working_directory = site.programs();
  const rig::Outcome kolven = site.run({"KOLVEN", "C:\\PROGRAMS\\PARAMS.DAT", "MATRIX.PSB"});
  EXPECT_EQ(kolven.exit_code, 1);
  EXPECT_THAT(kolven.log, HasSubstr("cannot lock files"));
  EXPECT_EQ(site.read(parameters), before);
}

TEST(Kolven, GivesUpOnAParameterFileThatAnotherProgramKeeps) {
  rig::Installation site;
  const std::string before = site.read(parameters);
  const ParametersInUse in_use(site);
  site.working_directory = site.programs();
  const rig::Outcome outcome = site.run({"KOLVEN", "C:\\PROGRAMS\\PARAMS.DAT", "MATRIX.PSB"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_THAT(outcome.log, HasSubstr("waiting for another program"));
  EXPECT_EQ(site.read(parameters), before);
}

TEST(Q63, MakesItsNewFilesBesideALinkOfTheirNameAndNotThroughIt) {
  const rig::Installation site;
  const auto outside = site.scratch() / "outside";
  site.write(outside, "kept");
  for (const std::string name : {"RR.CNF", "LISTING.RP1", "PARAMS.BAK"}) {
    site.remove(site.programs() / name);
    std::filesystem::create_symlink(outside, site.programs() / name);
  }
  // Points at a file that does not exist: writing through the link would create it, which is
  // checked below.
  std::filesystem::create_symlink(site.scratch() / "made", site.path("params.tmp"));
  site.run(q63("B"), erase + "matrix" + f9);
  site.run(q63("C"), erase + "4" + f9);

  EXPECT_EQ(site.read(outside), "kept");
  EXPECT_FALSE(site.exists(site.scratch() / "made"));
  const auto now = files(site);
  // Quality and length were left at D and 66, hence .RSB and .RPA.
  EXPECT_EQ(now.at("RR.CNF"), now.at("MATRIX.RSB"));
  EXPECT_EQ(now.at("LISTING.RP1"), now.at("LISTING.RPA"));
  EXPECT_THAT(now.at("PARAMS.DAT"), AllOf(StartsWith("DB 004\r"), HasSubstr("PN MATRIX\r")));
  EXPECT_FALSE(std::filesystem::is_symlink(site.programs() / "RR.CNF"));
}

struct Change {
  std::string option, keys, file;
};

/// Fails one call after another, until the change gets through untouched.
void expect_whole_files(const Change& change, rig::FaultRule rule,
                        const std::set<std::string>& whole, const std::string& changed) {
  // Each round lets one more call through before the fault. If a change makes two such calls,
  // rounds 0 and 1 are struck and round 2 runs untouched, which ends the loop. A fresh
  // installation each time keeps one round's damage out of the next.
  for (;; ++rule.after) {
    SCOPED_TRACE(testing::Message() << "call " << static_cast<int>(rule.call) << ", after "
                                    << rule.after << ", kill " << rule.kill);
    rig::Installation site;
    const rig::Fault fault(site, rule);
    const rig::Outcome outcome = site.run(q63(change.option), change.keys);
    if (!fault.struck()) {
      // If the very first round is not struck, the rule matches no call and the test would pass
      // without having tested anything.
      EXPECT_GT(rule.after, 0);
      EXPECT_EQ(site.read(change.file), changed);
      return;
    }
    EXPECT_THAT(whole, testing::Contains(site.read(change.file)));
    EXPECT_NE(outcome.exit_code, 0);
    EXPECT_THAT(outcome.log, HasSubstr(no_answer));
    // A killed program cannot remove its temporary files, so they are looked for only after a
    // fault that it survived.
    if (rule.kill) continue;
    for (const auto& [name, contents] : files(site)) {
      EXPECT_THAT(name, Not(AnyOf(EndsWith("$$$"), "params.tmp")));
    }
  }
}

TEST(Q63, LeavesItsFilesWholeAndReportsAFaultAtEachWriteAndRename) {
  for (const Change& change : {Change{"A", "!" + enter, "BL.PTR"},
                               Change{"B", erase + "matrix\t" + erase + "72" + f9, parameters},
                               Change{"C", erase + "5" + f9, parameters}}) {
    SCOPED_TRACE(change.option);
    // A run without faults supplies the contents to compare with: those before the change are read
    // first, the changed ones after it.
    const rig::Installation sound;
    // The finished contents are deliberately not in this set: a run that was struck and gave no
    // answer must not have put the new file in place.
    std::set whole{sound.read(change.file)};
    sound.run(q63(change.option), change.keys);
    // The backup is what KOLVEN made, which is whole too.
    if (change.option == "B") whole.insert(sound.read("../PROGRAMS/PARAMS.BAK"));

    // Three options, three kinds of call and two kinds of fault make 18 sweeps. The first kind
    // fails a single call and lets the program report it, the second ends the program at that
    // call.
    for (const Call call : {Call::write, Call::sync, Call::rename}) {
      expect_whole_files(change, {.call = call, .once = true}, whole, sound.read(change.file));
      expect_whole_files(change, {.call = call, .kill = true}, whole, sound.read(change.file));
    }
  }
}

}  // namespace
