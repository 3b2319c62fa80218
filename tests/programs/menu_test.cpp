/*
 * Runs the MENU program as a user would and checks its messages and the files it leaves. Two ways
 * of driving it are used: site.run hands over all keys at once and returns exit code and log,
 * while rig::Terminal types step by step and waits for the screen, which is needed where a row, a
 * signal or the moment of a key matters. Programs that the menu starts are often replaced by small
 * shell scripts that fail on purpose or leave a file as a trace that they ran. Long messages are
 * wrapped, so several tests turn line ends into blanks before they search the log. The last test
 * runs the update script instead of the menu.
 */
#include <algorithm>
#include <csignal>

#include "rig/rig.h"

namespace {

using namespace rig::key;
using rig::Installation;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

// Middle row of the menu's outcome: longer messages also use the rows above and below it, which
// the tests read as outcome_row - 1 to outcome_row + 1.
constexpr int outcome_row = 19;

TEST(Menu, EveryFormOpensWithItsHelpAndGivesTheMenuBackOnAShortTerminal) {
  const Installation site;
  // With 24 rows the last one is row 23, where each form must still show its key line.
  rig::Terminal terminal(site, {"MENU"}, {.rows = 24});
  for (const auto& [entry, title] : {std::pair{"1", "Entity description"},
                                     {"2", "Relationship description"},
                                     {"3", "Data inventory"},
                                     {"4", "Data store / entity"},
                                     {"5", "Dataflow inventory"},
                                     {"a", "Listing title"},
                                     {"b", "Printer set-up"},
                                     {"c", "Colours and plotter pens"},
                                     {"d", "Stored defaults"},
                                     {"n", "New design directory"}}) {
    ASSERT_TRUE(terminal.shows(0, "Design workbench"));
    // Leaving a form with Esc must not leave a message behind, so this is checked again on every
    // return to the menu.
    EXPECT_EQ(terminal.row(outcome_row), "");
    terminal.type(entry);
    ASSERT_TRUE(terminal.shows(23, "F1 Help")) << title;
    terminal.type(f1);
    ASSERT_TRUE(terminal.shows(0, std::string("Help: ") + title));
    terminal.type(escape);
    // The first Esc closes the help and the second the form. Waiting in between makes sure that
    // the help has gone before the second key is sent.
    ASSERT_TRUE(terminal.stops_showing("Help:"));
    terminal.type(escape);
  }
  ASSERT_TRUE(terminal.shows(0, "Design workbench"));
  terminal.type(escape);
  EXPECT_EQ(terminal.exit_code(), 0);
  // The exit code alone would not show a terminal left in raw mode.
  EXPECT_TRUE(terminal.modes_are_sane());
}

TEST(Menu, SaysWhatCameOfAProgram) {
  struct Case {
    std::string keys;
    std::string outcome;
  };
  // The keys open an entry by its letter or by moving to it, then fill in its form; ctrl_backspace
  // empties a field that already has a value. In the "us" rows the first upload uses up the
  // pending one, so the second "u" finds none.
  const std::vector<Case> cases{
      {"a" + ctrl_backspace + "Quay" + enter,
       "The listing title of this design is now \"Quay\".\n"},
      {"a" + escape, "Design workbench"},
      {"b" + f9, "The printer is installed: the reports of every design use it now.\n"},
      {"c" + ctrl_backspace + "5" + f9, "The colours and pens are stored for every design.\n"},
      {up + enter + "shop" + f9,
       "C:\\SHOP is made, and empty. To be a design, it needs a BL.PTR of three lines\n"
       "(C:\\PROGRAMS, a name and a title) and a DESIGN.DB made from\n"
       "C:\\PROGRAMS\\DESIGN.SQL, as the README shows.\n"},
      {down + enter + enter + "Y" + enter, "/printer\n"},
      {"p" + enter, "/SAMPLE/PLOT.HPG\n"},
      {"us" + enter, "/SAMPLE/HARBOUR.UPL\n"},
      {"us" + enter + "u", "No upload is pending"},
      {"rHB-1999" + enter + "Y" + enter, "No record with REQUEST_ID:HB-1999 "},
  };
  for (const auto& [keys, outcome] : cases) {
    const Installation site;
    // The added Esc leaves the menu itself. Its exit code stays 0 even when the chosen action
    // found nothing, because that is reported on the screen.
    const auto [exit_code, log] = site.run({"MENU"}, keys + escape);
    EXPECT_EQ(exit_code, 0) << keys;
    EXPECT_THAT(log, HasSubstr(outcome));
  }
}

TEST(Menu, AFailureIsShownAndNeverPassesForOutput) {
  const Installation site;
  // A plot from an earlier run lies ready, so a menu that only looked for the file would wrongly
  // announce it as output.
  site.write("PLOT.HPG", "an earlier plot");
  site.write_script("PLOTPREP", "exit 99");
  site.write_script("PICPLOT", "touch started");
  site.write_script("R2201", "kill -9 $$");
  site.write_script("R2202", "kill -INT $$");
  site.remove(site.programs() / "q41");
  // The keys try four failures in one session: p meets exit code 99, 1 and 2 meet the two signals,
  // and d the removed q41. After u, one Esc leaves the upload and one the menu.
  const std::string log = site.run({"MENU"}, "p" + enter + "12d" + "u" + escape + escape).log;
  EXPECT_THAT(log, HasSubstr("PLOTPREP ended with exit code 99."));
  EXPECT_THAT(log, HasSubstr("R2201 was ended by a signal."));
  EXPECT_THAT(log, HasSubstr("R2202 was stopped by Ctrl-C."));
  EXPECT_THAT(log, HasSubstr("q41 cannot be started (DOS error 2)."));
  EXPECT_THAT(log, Not(HasSubstr("The output went")));
  EXPECT_FALSE(site.exists("started"));

  // Without BL.PTR there is no design to open, and the menu ends with 1 before it needs any key.
  site.remove("BL.PTR");
  EXPECT_EQ(site.run({"MENU"}).exit_code, 1);
}

TEST(Menu, AfterAFatalErrorScreenComesBackAtOnceAndSaysWhatTheStatusMeans) {
  struct Case {
    std::string why, database, outcome;
  };
  // The sample with the page of the stored defaults, which a report reads first, overwritten.
  const auto damaged = [] {
    const Installation site;
    // Runs one query and reads its answer as a number. The empty init file keeps a user's own
    // sqlite3 settings from adding text that std::stol could not parse.
    const auto ask = [&](const std::string& query) {
      return std::stol(site.run({"sqlite3", "-init", "/dev/null", "DESIGN.DB", query}).log);
    };
    const long page_size = ask("PRAGMA page_size");
    const long page = ask("SELECT rootpage FROM sqlite_master WHERE name = 'system_default'");
    std::string bytes = site.read("DESIGN.DB");
    // SQLite counts pages from 1, so page p starts at (p - 1) * page_size; with 4096 bytes, page 3
    // starts at 8192. Only this page is spoilt, so the file still opens as a database and the
    // error comes later, when the defaults are read.
    std::fill_n(bytes.begin() + (page - 1) * page_size, page_size, '\x55');
    return bytes;
  };
  const std::vector<Case> cases{
      {"not a database", "not a database",
       "R2201 stopped on an error: DBCHECK - Unexpected database status code (Error Code 5005, "
       "database status 60). DESIGN.DB is missing, cut short or no design database."},
      {"damaged", damaged(),
       "R2201 stopped on an error: CO_GETDEFAULT database error (Error Code 5017, database status "
       "72). DESIGN.DB is damaged, or the disk failed."},
  };
  for (const auto& [why, database, outcome] : cases) {
    const Installation site;
    site.write("DESIGN.DB", database);
    rig::Terminal terminal(site, {"MENU"});
    terminal.type("1");
    ASSERT_TRUE(terminal.shows("◄┘ to continue")) << why;
    // This Enter answers the report's own error screen. The menu must then come back without
    // asking for another key, so nothing more is typed before the title is awaited.
    terminal.type(enter);
    ASSERT_TRUE(terminal.shows(0, "Design workbench"));
    std::string shown;
    // The message is wrapped over three rows and joined again with single blanks; an empty row
    // among them would add a blank and fail the comparison.
    for (int row = outcome_row - 1; row <= outcome_row + 1; ++row) {
      shown += (shown.empty() ? "" : " ") + terminal.row(row);
    }
    EXPECT_EQ(shown, outcome) << why;
    terminal.type(escape);
    EXPECT_EQ(terminal.exit_code(), 0);
  }
}

TEST(Menu, KeepsTheLastMessageOfAProgramThatShowsNoErrorScreen) {
  const Installation site;
  // Its second line is no longer the version that LDS.GDF gives.
  std::string picture = site.read("ORDERS.LDS");
  const std::size_t version = picture.find("LDS 1>");
  // Stops here if the sample has changed, since replace() throws when given npos as its position.
  ASSERT_NE(version, std::string::npos);
  // Five characters are replaced, so the ">" that closes the line stays in place.
  picture.replace(version, 5, "LDS 2");
  site.write("ORDERS.LDS", picture);
  site.write_script("PICPLOT", "touch started");
  rig::Terminal terminal(site, {"MENU"});
  terminal.type("p" + enter);
  ASSERT_TRUE(terminal.shows(24, "C73  Picture version error  ◄┘"));
  terminal.type(enter);
  ASSERT_TRUE(terminal.shows(0, "Design workbench"));
  std::string shown;
  for (int row = outcome_row - 1; row <= outcome_row + 1; ++row) {
    // This message may need fewer than three rows, so empty ones are skipped rather than joined.
    if (!terminal.row(row).empty()) shown += (shown.empty() ? "" : " ") + terminal.row(row);
  }
  EXPECT_EQ(shown,
            "PLOTPREP stopped on an error: C73  Picture version error. The picture is of another "
            "version than the .GDF file of its kind describes; nothing is plotted.");
  terminal.type(escape);
  EXPECT_EQ(terminal.exit_code(), 0);
  // PICPLOT would have left this file; its absence shows that the failed first step ended the
  // plot.
  EXPECT_FALSE(site.exists("started"));
}

TEST(Menu, AsksBeforePurgingAndNamesWhichRequests) {
  struct Case {
    std::string keys;
    std::string question;
    std::string outcome;
  };
  const std::string nothing = "Nothing is purged.";
  // Both N and Esc decline, and y counts as Y. An ID is treated as a prefix, while an empty one
  // stands for the pending request, which changes the question as well as the outcome.
  const std::vector<Case> cases{
      {"rH" + enter + "N", "Purge every request whose ID begins with \"H\"?", nothing},
      {"rH" + enter + escape, "Purge every request whose ID begins with \"H\"?", nothing},
      {"rTEST" + enter + "y", "Purge every request whose ID begins with \"TEST\"?",
       "Every request whose ID begins with \"TEST\" is purged."},
      {"r" + enter + "Y", "Purge the pending request?", "The pending request is purged."},
  };
  for (const auto& [keys, question, outcome] : cases) {
    const Installation site;
    const std::string before = site.read("REQUEST.DBF");
    const auto [exit_code, log] = site.run({"MENU"}, keys + escape);
    EXPECT_EQ(exit_code, 0) << keys;
    EXPECT_THAT(log, HasSubstr("\n  " + question + "\n  Y Yes   N No\n"));
    EXPECT_THAT(log, HasSubstr('\n' + outcome + '\n'));
    // Compares two truth values: the request file must be byte for byte the same exactly when
    // nothing was purged. A purge that only claimed success would fail here too.
    EXPECT_EQ(site.read("REQUEST.DBF") == before, outcome == nothing) << keys;
  }
}

TEST(Menu, APlotLeavesNoWorkFileHoweverItEnds) {
  struct Case {
    std::string plotprep, picplot, outcome;
  };
  // PLOTPREP is handed the name of the file to write as its second word.
  const std::vector<Case> cases{
      {"printf part >\"$2\"; kill -9 $$", "touch started", "PLOTPREP was ended by a signal."},
      {"printf part >\"$2\"; exit 99", "touch started", "PLOTPREP ended with exit code 99."},
      {"exit 98", "touch started", "PLOTPREP ended with exit code 98: the plot was abandoned."},
      {"", "exit 99", "PICPLOT ended with exit code 99."},
      {"", "", "The output went to"},
  };
  for (const auto& [plotprep, picplot, outcome] : cases) {
    const Installation site;
    // An empty string leaves the installed program in place, so the last row is a complete,
    // successful plot.
    if (!plotprep.empty()) site.write_script("PLOTPREP", plotprep);
    if (!picplot.empty()) site.write_script("PICPLOT", picplot);
    // The successful case writes PLOT.HPG. Creating it beforehand keeps the lists of names equal,
    // so that any difference is a file left over.
    site.write("PLOT.HPG", "");
    const auto before = site.names();
    EXPECT_THAT(site.run({"MENU"}, "p" + enter + escape).log, HasSubstr(outcome));
    // This also proves that PICPLOT was not started after a failed PLOTPREP, because its "started"
    // would be an additional name.
    EXPECT_EQ(site.names(), before) << outcome;
  }
}

TEST(Menu, TwoMenusPlotInOneDesignEachItsOwnPicture) {
  const Installation site;
  // Both PLOTPREPs have written before either PICPLOT reads, or one has waited ten seconds for the
  // other in vain.
  site.write_script("PLOTPREP",
                    "printf %s \"$3\" >\"$2\"; touch \"$3.ready\"; n=0; "
                    "while { [ ! -e ORDERS.LDS.ready ] || [ ! -e ORDERS.DFD.ready ]; } && "
                    "[ $n -lt 200 ]; do sleep 0.05; n=$((n + 1)); done");
  // Each PICPLOT keeps what it was handed in a file of its own, which no other one writes into.
  site.write_script("PICPLOT", "cp \"$2\" \"plotted.$$\"");
  // Each menu reads its keys from a file, since the two run side by side in one shell. The second
  // moves one picture down, so they plot different ones.
  site.write("first", "p" + enter + escape);
  site.write("second", "p" + down + enter + escape);
  // "wait $first" returns the first menu's status and is reached only if the second succeeded, so
  // 0 means that both did.
  const std::string both =
      "MENU <first >/dev/null & first=$!; MENU <second >/dev/null && wait $first";
  EXPECT_EQ(site.run({"sh", "-c", both}).exit_code, 0);
  std::vector<std::string> plotted;
  for (const std::string& name : site.names()) {
    if (name.starts_with("plotted.")) plotted.push_back(site.read(name));
  }
  // The names end in process numbers, whose order is not fixed. If the menus shared one work file,
  // the same picture would appear twice here.
  std::ranges::sort(plotted);
  EXPECT_EQ(plotted, (std::vector<std::string>{"ORDERS.DFD", "ORDERS.LDS"}));
}

TEST(Menu, NamesWhereThePlotterPutThePlot) {
  struct Case {
    std::vector<std::string> parameters;
    /// In the scratch directory.
    std::string output;
  };
  // The plotter takes the device name without the blanks behind it, and the port of a "CP" line
  // from its first letter or digit on.
  const std::vector<Case> cases{
      {{"PO PLOTTER,A,plot.out  "}, "C/SAMPLE/PLOT.OUT"},
      {{"PO PLOTTER,A,COM", "CP  2,9600,N,8,1,30"}, "com2"},
  };
  for (const auto& [parameters, output] : cases) {
    Installation site;
    for (const std::string& line : parameters) site.set_parameter(line);
    // Directs the second serial port into a file. With the device COM, the 2 of the CP line
    // selects it.
    site.environment["WORKBENCH_COM2"] = site.scratch() / "com2";
    std::string log = site.run({"MENU"}, "p" + enter + escape).log;
    std::ranges::replace(log, '\n', ' ');
    // The blank at the end makes sure that the path stops there, so blanks or further characters
    // taken over from the PO line would be noticed.
    EXPECT_THAT(log, HasSubstr("The output went to " + (site.scratch() / output).string() + ' '))
        << output;
    // The message alone could name the wrong place, so the plot's opening command is looked for in
    // the named file.
    EXPECT_THAT(site.read(site.scratch() / output), HasSubstr("IN;"));
  }
}

TEST(Menu, AStopWhilePlottingLeavesNoWorkFile) {
  for (const bool hang_up : {false, true}) {
    const Installation site;
    // The partial work file is written before "started" appears, so the stop is certain to find
    // something to clean up. exec lets sleep take over the script's process instead of running as
    // its child.
    site.write_script("PLOTPREP", "printf part >\"$2\"; touch started; exec sleep 30");
    site.write_script("PICPLOT", "touch plotted");
    const auto before = site.names();
    rig::Terminal terminal(site, {"MENU"});
    ASSERT_TRUE(terminal.shows(0, "Design workbench"));
    terminal.type("p" + enter);
    // Sending the signal before PLOTPREP has begun would test only the idle menu.
    ASSERT_TRUE(terminal.reaches([&] { return site.exists("started"); }));
    if (hang_up) {
      terminal.hang_up();
    } else {
      terminal.process().signal(SIGTERM);
    }
    EXPECT_NE(terminal.exit_code(), 0);
    // The test's own trace has to go before the names are compared. A "plotted" left by PICPLOT
    // would still make them differ.
    site.remove("started");
    EXPECT_EQ(site.names(), before) << hang_up;
  }
}

TEST(Menu, SaysWhenADesignHasNothingForAnEntry) {
  const Installation site;
  for (const char* const name : {"ORDERS.LDS", "ORDERS", "REQUEST.DBF", "OUTPUT.XMT", "VEP.XMT",
                                 "SCHEMA.XMT", "!!MODULE.KUR", "INPUT.XMT", "DESIGN.DB"}) {
    site.remove(name);
  }
  for (const char* const program : {"REQPURGE", "R2203", "q41"}) {
    site.write_script(program, "touch started");
  }
  // Each entry is chosen with its letter alone; no form has to be filled in, because the menu sees
  // what is missing before it asks or starts anything.
  std::string log = site.run({"MENU"}, "pru3d" + escape).log;
  std::ranges::replace(log, '\n', ' ');
  EXPECT_THAT(log,
              HasSubstr("This design has no pictures to plot. A picture is a file "
                        "NAME\\NAME.DFD or NAME.LDS; C:\\PROGRAMS has a .GDF file for each kind."));
  EXPECT_THAT(log, HasSubstr("this design has no REQUEST.DBF."));
  EXPECT_THAT(log, HasSubstr("this design has no OUTPUT.XMT."));
  EXPECT_THAT(
      log,
      HasSubstr("This design has no DESIGN.DB; sqlite3 makes one from C:\\PROGRAMS\\DESIGN.SQL."));
  EXPECT_FALSE(site.exists("started"));

  // Without a .GDF file no kind of picture exists at all, which calls for a different message than
  // a design that merely has none yet.
  for (const char* const type : {"DFD.GDF", "LDS.GDF"}) site.remove(site.programs() / type);
  log = site.run({"MENU"}, "p" + escape).log;
  std::ranges::replace(log, '\n', ' ');
  EXPECT_THAT(log,
              HasSubstr("This design has no pictures to plot, nor can it have any: "
                        "C:\\PROGRAMS has no .GDF file, which makes a kind of file a picture."));
}

TEST(Menu, NamesWhatAPendingUploadLacks) {
  struct Case {
    std::vector<std::string> removed;
    std::string module_list, file_list, outcome;
    bool stored;
  };
  // An empty list leaves the sample's file as it is. In the third row the upload goes ahead and
  // names the two absent files, because others can still be carried; in the fourth every listed
  // file is absent, so it is refused.
  const std::vector<Case> cases{
      {{"VEP.XMT", "SCHEMA.XMT", "!!MODULE.KUR", "INPUT.XMT"},
       "",
       "",
       "Nothing is uploaded: this design has an OUTPUT.XMT, but none of the files that hold what "
       "an upload carries: VEP.XMT, HALVORNE.001, SCHEMA.XMT, !!MODULE.KUR or INPUT.XMT.",
       false},
      {{"OUTPUT.XMT", "VEP.XMT", "INPUT.XMT"},
       "",
       "",
       "No upload is pending: this design has SCHEMA.XMT and !!MODULE.KUR, but no OUTPUT.XMT to "
       "name the upload file.",
       false},
      // Names lose their blanks; '*' begins a pattern of modules, but a remark in the file list.
      {{},
       " HB ORDERS\r\nLIBRARY\r\n*\r\n",
       "* remark\r\nSTOCK.UPL\r\nOLD.UPL\r\n",
       "/SAMPLE/HARBOUR.UPL, without LIBRARY.CSF and OLD.UPL, which this design lacks.",
       true},
      {{"VEP.XMT", "!!MODULE.KUR"},
       "LIBRARY\r\n",
       "OLD.UPL\r\n",
       "Nothing is uploaded: the upload needs LIBRARY.CSF and OLD.UPL, which this design lacks.",
       false},
  };
  for (const auto& [removed, module_list, file_list, outcome, stored] : cases) {
    const Installation site;
    for (const std::string& name : removed) site.remove(name);
    if (!module_list.empty()) site.write("SCHEMA.XMT", module_list);
    if (!file_list.empty()) site.write("INPUT.XMT", file_list);
    const auto before = site.names();
    std::string log = site.run({"MENU"}, "us" + enter + escape).log;
    std::ranges::replace(log, '\n', ' ');
    EXPECT_THAT(log, HasSubstr(outcome));
    EXPECT_EQ(site.exists("HARBOUR.UPL"), stored) << outcome;
    // A refusal must neither create nor delete a file, so that the user can supply what is missing
    // and try again.
    if (!stored) {
      EXPECT_EQ(site.names(), before) << outcome;
    }
  }
}

TEST(Menu, EndsAnUploadThatAStopLeftAmongTheDeletionsOfItsWorkFiles) {
  const Installation site;
  // Stored as HARBOUR.UPL already; OUTPUT.XMT and most sources are gone.
  for (const char* name : {"OUTPUT.XMT", "VEP.XMT", "SCHEMA.XMT", "!!MODULE.KUR"}) {
    // INPUT.XMT is left out of this list: it is the work file that still has to be deleted when
    // the menu finishes the job.
    site.remove(name);
  }
  // STORE.XMT marks the interrupted upload and names its result. With it in place, "u" completes
  // the deletions at once instead of reporting that OUTPUT.XMT is missing.
  site.write("STORE.XMT", "0000ABCD\r\nHARBOUR.UPL\r\n");
  std::string log = site.run({"MENU"}, "u" + escape).log;
  std::ranges::replace(log, '\n', ' ');
  EXPECT_THAT(log,
              HasSubstr("The upload that a stop left is stored, and its work files are gone."));
  EXPECT_FALSE(site.exists("STORE.XMT"));
  EXPECT_FALSE(site.exists("INPUT.XMT"));
}

TEST(Menu, ASecondUploadSaysThatAnotherRuns) {
  const Installation site;
  // The first upload holds the design until the menu's has been refused.
  site.write_script("MERIDOC",
                    "touch started; i=0; while [ ! -e done ] && [ $i -lt 600 ]; do sleep 0.05; "
                    "i=$((i+1)); done; exit 9");
  site.write("keys", "u" + enter + escape);
  // The first upload runs outside the menu, and the menu starts only after "started" exists, so it
  // is sure to come second. Each loop gives up after 600 * 0.05 = 30 seconds. "touch done"
  // releases the first upload, and the wait keeps it from outliving the installation.
  const std::string both =
      "XFERDRV </dev/null >/dev/null & first=$!; i=0; "
      "while [ ! -e started ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done; "
      "MENU <keys; touch done; wait $first";
  const auto [exit_code, log] = site.run({"sh", "-c", both});
  // This is the status of XFERDRV, from the final wait, not that of the menu.
  EXPECT_EQ(exit_code, 0);
  EXPECT_THAT(log, HasSubstr("\nAnother upload is running in this design. Try again when it has "
                             "ended.\n"));
}

TEST(Menu, OffersEachTypesPicturesWhereItsDefinitionsKeepThem) {
  const Installation site;
  // A type whose pictures have directories of their own; the sample's DFD is hierarchical.
  site.write(site.programs() / "ERD.GDF", rig::dos("VER ERD 1\nadt 1\n"));
  site.write("MODEL.ERD/MODEL.ERD", "");
  site.write("ORDERS/ORDERS.LDS", "");
  site.write("LOOSE.DFD", "");
  // Records the words the menu passes, then ends as if abandoned, so that PICPLOT is not reached.
  site.write_script("PLOTPREP", "printf '%s ' \"$@\" >words; exit 98");
  const std::string log = site.run({"MENU"}, "p" + end + enter + escape).log;
  // Where a picture must lie depends on its kind: an LDS in the design itself, a DFD or ERD in a
  // directory of its own. The copy ORDERS/ORDERS.LDS and the file LOOSE.DFD are in the wrong place
  // for their kinds and must not be offered.
  EXPECT_THAT(log, HasSubstr(" ORDERS.LDS "));
  EXPECT_THAT(log, HasSubstr(" ORDERS\\ORDERS.DFD       top level"));
  EXPECT_THAT(log, Not(HasSubstr("ORDERS\\ORDERS.LDS")));
  EXPECT_THAT(log, Not(HasSubstr("LOOSE")));
  EXPECT_THAT(log, HasSubstr("4 of 4"));
  // The second word is the work file, named with eight hexadecimal digits that differ from run to
  // run.
  EXPECT_THAT(site.read("words"),
              MatchesRegex("C:\\\\PROGRAMS [0-9A-F]{8} MODEL\\.ERD MODEL\\.ERD "));
}

TEST(Menu, ALevelOfAHierarchyIsNamedByItsNumbers) {
  const Installation site;
  // The file name is read back into its level: 1, 2 and A, which is 10, become 1.2.10. The
  // directory supplies the picture's name, and both are put into capitals.
  site.write("Zoo/-12a.dfd", "");
  site.write_script("PLOTPREP", "printf '%s ' \"$@\" >words; exit 98");
  site.run({"MENU"}, "p" + end + enter + escape);
  EXPECT_THAT(site.read("words"), MatchesRegex("C:\\\\PROGRAMS [0-9A-F]{8} ZOO\\.DFD 1\\.2\\.10 "));
}

TEST(Update, ReplacesProgramsAndUntouchedFilesAndKeepsWhatIsTheUsers) {
  const Installation site;
  // Makes a new delivery in "fresh" whose files contain the version's name, then installs it over
  // "own" with the script. Calling it again stands for the next release.
  const auto ship = [&](const std::string& version) {
    for (const char* const name : {"PROGRAMS/KEPT", "PROGRAMS/EDITED", "SAMPLE/WORK"}) {
      site.write(std::string("fresh/") + name, version);
    }
    // write_script places its file among the programs of the installation, so the path steps out
    // of there and into "fresh" of the design.
    site.write_script("../SAMPLE/fresh/PROGRAMS/TOOL", version);
    EXPECT_EQ(site.run({SOURCE_DIRECTORY "/scripts/update-workbench", "fresh", "own"}).exit_code,
              0);
  };
  ship("one");
  site.write("own/PROGRAMS/EDITED", "mine");
  site.remove("own/SAMPLE/WORK");
  ship("two");
  // A third delivery is needed: KEPT, already replaced once, must still count as untouched, and
  // EDITED must still count as the user's after an update has passed it over.
  ship("three");
  EXPECT_THAT(site.read("own/PROGRAMS/TOOL"), HasSubstr("three"));
  EXPECT_EQ(site.read("own/PROGRAMS/KEPT"), "three");
  EXPECT_EQ(site.read("own/PROGRAMS/EDITED"), "mine");
  // A file the user deleted counts as a change as well, so later deliveries do not bring it back.
  EXPECT_FALSE(site.exists("own/SAMPLE/WORK"));
}

}  // namespace
