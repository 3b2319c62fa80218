/*
 * Checks what the user sees of the console: cells, cursor, message window, warnings, status line,
 * catastrophic errors, and the parameters and text lines it reads. A Site supplies the files and a
 * Program puts a console on a machine with prepared keys; tests then compare rows, colours, the
 * log and the keys left over. Where a call may end the program, exit_code_of catches that and
 * gives the code, or nothing if the call returned. Error texts come from ERROR.TXT, which is found
 * by way of BL.PTR, so faults in either file change what is shown.
 */
#include "console/console.h"
#include "console/dbase_errors.h"
#include "rig/rig.h"

namespace {

using console::LineMode;
using host::DosError;
using rig::Call;
using rig::exit_code_of;
using testing::HasSubstr;
using testing::Not;

/// A design whose colours are the numbers of their fields plus 20.
struct Site : rig::Installation {
  Site() { set_parameter("S1 021,022,023,024,025,026,027,028,029"); }
  void set_errors(std::string_view lines) const {
    write(programs() / "ERROR.TXT", rig::dos(lines));
  }
};

// The machine is the base, so it is complete before the console is built on it.
struct Program : rig::LocalMachine {
  explicit Program(const Site& site, std::string_view keys = "")
      : LocalMachine(site, keys), console(*this, console::StatusWait::buffered) {}

  int colour(int row, int column) { return screen().cell({row, column}).attribute; }
  void line(std::string_view text, LineMode mode) { console.windows.window_message(0, text, mode); }

  // Empties the keyboard as it reads, so ask once, after the last message that takes a key.
  std::string unused_keys() {
    std::string keys;
    while (const auto key = keyboard().wait_for_acknowledgement()) {
      keys += static_cast<char>(key->character);
    }
    return keys;
  }

  console::Console console;
};

TEST(Cells, WritesExactlyCountCellsAndScrollsBothWays) {
  const Site site;
  Program program(site);
  console::Cells& cells = program.console.cells;
  // Two of the four cells fit at columns 78 and 79, the other two go on at row 0, and "ef" is
  // beyond the count.
  cells.write_string_at({24, 78}, 7, 4, "abcdef");
  EXPECT_EQ(program.row(24), std::string(78, ' ') + "ab");
  EXPECT_EQ(program.row(0), "cd");
  // The count exceeds the text, so columns 1 to 3 all take the colour, and the cursor ends on the
  // last of them.
  cells.write_string_at({0, 1}, 30, 3, "x");
  EXPECT_EQ(program.colour(0, 3), 30);
  EXPECT_EQ(cells.get_cursor(), (host::Position{0, 3}));

  // A positive count moves the text down and a negative one up: row 0 goes to row 2, then back to
  // row 1.
  cells.scroll_window({0, 0, 5, 9}, 7, 2);
  cells.scroll_window({0, 0, 5, 9}, 7, -1);
  EXPECT_EQ(program.row(1), "cx");
}

TEST(Cells, RestoreTheShapeThatTheLatestHidingFound) {
  const Site site;
  Program program(site);
  console::Cells& cells = program.console.cells;
  program.screen().set_cursor_shape({0, 13});
  // Nothing has been hidden yet, so this sets the usual shape of 6 to 7 instead of keeping 0 to
  // 13.
  cells.restore_cursor();
  EXPECT_EQ(program.screen().cursor_shape(), (host::CursorShape{6, 7}));

  program.screen().set_cursor_shape({2, 5});
  cells.hide_cursor();
  // A first line of 20 lies past the last line of 7, which makes the cursor invisible.
  EXPECT_EQ(program.screen().cursor_shape(), (host::CursorShape{20, 7}));
  cells.restore_cursor();
  EXPECT_EQ(program.screen().cursor_shape(), (host::CursorShape{2, 5}));
  cells.hide_cursor();
  // The second hiding finds the hidden shape and saves that, so one restore no longer brings the
  // cursor back.
  cells.hide_cursor();
  cells.restore_cursor();
  EXPECT_FALSE(program.screen().cursor_shape().visible());
}

TEST(MessageWindow, GoesOnBelowOldLinesOnlyWhenTheCursorIsInItsLeftColumn) {
  const Site site;
  // The window covers rows 6 to 19 from column 3. Only the first cursor lies in that column within
  // those rows; the others make the window start afresh at row 6.
  for (const auto& [cursor, first_row] :
       {std::pair<host::Position, int>{{12, 3}, 12}, {{12, 4}, 6}, {{21, 3}, 6}}) {
    Program program(site);
    program.screen().write({11, 3}, 7, "old");
    program.screen().move_cursor(cursor);
    program.console.windows.open_progress_window();
    program.console.progress("new");
    EXPECT_EQ(program.row(first_row), "   new");
    EXPECT_EQ(program.colour(first_row, 3), 23);
    // Going on keeps the old line above; starting afresh clears it.
    EXPECT_EQ(program.row(11), first_row == 12 ? "   old" : "");
    EXPECT_FALSE(program.screen().cursor_shape().visible());
  }
}

TEST(MessageWindow, PausesAtTheFirstScrollAndThenOnceAWindowUnlessTheLinesArePlain) {
  const Site site;
  struct Case {
    LineMode mode;
    int lines;
    std::string keys_left;
    int colour;
  };
  // Fourteen lines fill the window without a pause. The 15th is the first to scroll and takes a
  // key, and the next pause comes a window later, at 15 + 14 = 29. Plain lines scroll without
  // taking a key.
  for (const Case& c : {Case{LineMode::paged, 14, "abc", 23},
                        {LineMode::paged, 15, "bc", 23},
                        {LineMode::warning, 28, "bc", 21},
                        {LineMode::warning, 29, "c", 21},
                        {LineMode::plain, 29, "abc", 23}}) {
    Program program(site, "abc");
    program.console.windows.open_progress_window();
    for (int n = 1; n <= c.lines; ++n) program.line(std::to_string(n), c.mode);
    // The last fourteen lines stay visible: after 29 lines, row 6 shows 29 - 13 = 16 and row 19
    // shows 29.
    EXPECT_EQ(program.row(6), "   " + std::to_string(c.lines - 13));
    EXPECT_EQ(program.row(19), "   " + std::to_string(c.lines));
    EXPECT_EQ(program.colour(19, 3), c.colour);
    EXPECT_EQ(program.row(20), "");
    EXPECT_EQ(program.unused_keys(), c.keys_left) << c.lines;
  }
}

TEST(MessageWindow, AlternatesColoursAndContinuesATextThatIsTooLongForTheScreen) {
  const Site site;
  Program program(site);
  program.console.windows.open_progress_window();
  // Line breaks here change the colour, not the row, and empty pieces do not count: a, b and c
  // take 23, 26 and 23 although two breaks stand between a and b.
  program.line("\na\n\nb\nc\n", LineMode::two_colours);
  // Row 7 has room for 73 characters from column 3; the rest goes on in row 8.
  program.line(std::string(73, 'x') + "and the rest", LineMode::plain);
  EXPECT_EQ(program.row(6), "   abc");
  EXPECT_EQ((std::array{program.colour(6, 3), program.colour(6, 4), program.colour(6, 5)}),
            (std::array{23, 26, 23}));
  EXPECT_EQ(program.row(8), "   and the rest");
}

TEST(MessageWindow, OnAnotherPageLeavesTheScreensTextAndCursorAlone) {
  const Site site;
  Program program(site);
  // The window is on page 1 while the screen shows page 0. Each page has its own cursor, and that
  // of page 1 ends at the start of the row below the message.
  program.console.windows.open_message_window({2, 1, 5, 40}, 1, 7);
  program.console.windows.window_message(1, "unseen");
  EXPECT_EQ(program.row(2), "");
  EXPECT_EQ(program.console.cells.get_cursor(), (host::Position{0, 0}));
  EXPECT_EQ(program.console.cells.get_cursor(1), (host::Position{3, 1}));
}

TEST(Warnings, GoWhereTheUserChose) {
  // The printer is chosen at first, a space switches between the two, and Enter accepts. A small s
  // or p decides at once, but a capital S is passed over, so the Enter after it still means the
  // printer.
  for (const auto& [keys, to_printer] : std::vector<std::pair<std::string, bool>>{{"\r", true},
                                                                                  {" \r", false},
                                                                                  {"  \r", true},
                                                                                  {"s", false},
                                                                                  {" p", true},
                                                                                  {"S\r", true}}) {
    const Site site;
    Program program(site, keys);
    program.console.warnings.choose_warning_destination();
    program.console.windows.open_progress_window();
    program.console.warnings.show_warning("Beware");
    EXPECT_EQ(site.read(site.printer()), to_printer ? "Beware\r\n" : "") << keys;
    EXPECT_EQ(program.row(6), to_printer ? "" : "   Beware") << keys;
    // The question must be gone from the status line after the answer.
    EXPECT_EQ(program.row(22), "");
  }
}

TEST(Warnings, ComeToTheWindowOnceThePrinterFails) {
  Site site;
  // One write succeeds and later ones fail, so "two" is the first warning that must move to the
  // window, and it must not be lost on the way.
  rig::Fault fault(site, {.call = Call::write, .file = "printer", .after = 1});
  Program program(site);
  program.console.windows.open_progress_window();
  for (const char* const text : {"one", "two", "three"})
    program.console.warnings.show_warning(text);
  EXPECT_EQ(site.read(site.printer()), "one\r\n");
  EXPECT_EQ(program.row(6) + program.row(7), "   two   three");
  EXPECT_TRUE(program.ports().flush()) << "bytes left for the printer would fail the run";
}

TEST(StatusLine, ShowsOneLineWaitsInItsOwnWayAndClearsBothRows) {
  const Site site;
  // The three messages below use up both lines that end in Enter, leaving the last word unread.
  Program program(site,
                  "ab\r"
                  "x\r"
                  "left");
  console::StatusLine& status = program.console.status;
  // Only the text before the line break is shown, as the log confirms.
  status.status_message_unbuffered("First\nsecond", "A.DBF");
  // Eighty characters fill row 22 exactly, so "tail" goes to row 23.
  status.status_message(std::string(80, '-') + "tail");
  console::report_dbase_error(status, dbase::Code::already_locked, "B.DBF");  // Takes the "x".
  EXPECT_EQ(program.row(22) + program.row(23), "");
  // Clearing leaves the blanks in the colour of field 1, 20 + 1 = 21.
  EXPECT_EQ(program.colour(22, 79), 21);
  EXPECT_EQ(program.unused_keys(), "left");
  EXPECT_THAT(program.log(), HasSubstr("A.DBF: First◄┘\n" + std::string(80, '-') + "\ntail◄┘\n"));
}

TEST(StatusLine, TheSixthEndsTheProgramAsAFailure) {
  const Site site;
  Program program(site);
  const auto report = [&] {
    console::report_dbase_error(program.console.status, dbase::Code::already_locked, "B.DBF");
  };
  // Five messages return as usual; the next one from the same console shows its text and then ends
  // the program with code 2.
  for (int n = 0; n < 5; ++n) report();
  EXPECT_EQ(exit_code_of(report), 2);
  EXPECT_EQ(program.row(22), "B.DBF: Major dbase error: 21◄┘");
  EXPECT_EQ(program.row(23),
            "Not only that, but THE SYSTEM IS DEAD!!! Press ENTER to return to DOS.");
}

TEST(StatusLine, NamesEachFailureOfTheDbaseLibrary) {
  const Site site;
  // Codes without a text of their own, here 0 and 26, are shown by number.
  for (const auto& [code, text] : std::vector<std::pair<int, std::string>>{
           {1, "Coud not use due to fundamental error:"},
           {2, "File not valid DBF file"},
           {3, "Record number out of range"},
           {4, "Disk write failure"},
           {5, "Not recognized as dBASE file"},
           {10, "dBASE index structure wrong; more ndx recs than dbf recs"},
           {12, "Memory allocation error:"},
           {20, "Record or file is locked"},
           {0, "Major dbase error: 0"},
           {26, "Major dbase error: 26"}}) {
    // A new console for each code, since the sixth message on one would end the program.
    Program program(site);
    console::report_dbase_error(program.console.status, dbase::Code{code}, "REQUEST.DBF");
    EXPECT_EQ(program.log(), "REQUEST.DBF: " + text + "◄┘\n");
  }
}

TEST(CatastrophicError, ReturnsOnlyWhereErrorTxtAllowsIt) {
  struct Case {
    DosError error;
    std::string shown;
    std::optional<int> exit_code;
  };
  const Site site;
  // A line holds the number, a 1 if the program may go on, and the text. The number must match
  // whole, so 23 is not taken for 2, and the first of two lines for 2 counts. One blank after the
  // flag is dropped, which leaves the second before "Gone".
  site.set_errors("23 0 Not this\n2 1  Gone\n2 0 Nor this\n3 0 No path\n5\n8 1 No memory");
  // An empty exit code means that the call returned. Lack of memory ends the program despite its
  // 1, and so does a line with a number alone or an error that has no line.
  for (const Case& c : {Case{DosError::file_not_found, "OUT.SRT:  Gone ◄┘\n", {}},
                        {DosError::path_not_found, "OUT.SRT: No path ◄┘\n", 2},
                        {DosError::access_denied, "OUT.SRT:  ◄┘\n", 2},
                        {DosError::out_of_memory, "OUT.SRT: No memory ◄┘\n", 2},
                        {DosError::disk_full,
                         "Catastrophic Error: 39 on file: OUT.SRT ◄┘\n"
                         "Unable to find 39 in C:\\PROGRAMS\\ERROR.TXT ◄┘\n",
                         2}}) {
    Program program(site);
    // Hidden first, to show that the error makes the cursor visible again.
    program.console.cells.hide_cursor();
    EXPECT_EQ(exit_code_of([&] { program.console.errors.catastrophic_error(c.error, "OUT.SRT"); }),
              c.exit_code);
    EXPECT_EQ(program.log(), c.shown);
    EXPECT_EQ(program.colour(22, 0), 12);
    EXPECT_TRUE(program.screen().cursor_shape().visible());
  }
}

TEST(CatastrophicError, ExplainsWhyItCannotLookTheErrorUp) {
  // The lookup reads BL.PTR and then ERROR.TXT, and a fault at either stage ends the program. If
  // ERROR.TXT cannot be read, the original error 2 is still shown; if it cannot be closed, the
  // closing error is shown by its own number.
  for (const auto& [rule, last_words] : std::vector<std::pair<rig::FaultRule, std::string>>{
           {{Call::open, "BL.PTR"},
            "Failure opening BL.PTR; Is that file in your Design Directory?"},
           {{Call::read, "BL.PTR"},
            "Failure reading BL.PTR; Is that file in your Design Directory?"},
           {{Call::close, "BL.PTR"},
            "Failure closing BL.PTR; Try again after running CHKDSK/F from DOS ◄┘"},
           {{Call::open, "ERROR.TXT"},
            "Failure opening C:\\PROGRAMS\\ERROR.TXT; Is that file in your Program Directory?"},
           {{Call::read, "ERROR.TXT"}, "Catastrophic Error: 2 on file: X ◄┘"},
           {{Call::close, "ERROR.TXT"},
            "Catastrophic Error: 39 closing: C:\\PROGRAMS\\ERROR.TXT ◄┘"}}) {
    Site site;
    const rig::Fault fault(site, rule);
    Program program(site);
    EXPECT_EQ(exit_code_of([&] { program.console.errors.check(DosError::file_not_found, "X"); }),
              2);
    EXPECT_EQ(program.row(22), last_words);
  }
}

TEST(CatastrophicError, HasAShippedTextForEveryErrorOfTheHost) {
  const Site site;
  for (const int number :
       {2, 3, 4, 5, 6, 8, 11, 15, 16, 17, 18, 19, 21, 25, 29, 30, 31, 32, 33, 39}) {
    Program program(site);
    // Some errors end the program and others return; exit_code_of lets the loop go on either way,
    // and only the log matters.
    exit_code_of([&] { program.console.errors.check(DosError{number}, "X"); });
    EXPECT_THAT(program.log(), Not(HasSubstr("Unable to find")));
  }
}

TEST(Parameters, TakeAFieldOfTheFirstLineWithTheKeyOrFallBack) {
  const Site site;
  // The key matches without regard to case and as the start of a word, so "s1x" answers for S1
  // ahead of the later line. Its field 015 is read as decimal 15.
  site.write(site.programs() / "PARAMS.DAT", rig::dos("S2 1\ns1x 007, -112,015\nS1 9,9,9,9\nPI\n"));
  Program program(site);
  const auto get = [&](std::string_view key, int n, std::string_view file = "params.dat") {
    return program.console.parameters.get_param(key, file, n);
  };
  EXPECT_EQ(get("S1", 2), -112);
  EXPECT_EQ(get("S1", 3), 15);
  // The answer is 7 where the field, the line or the file is missing. Field 4 does not come from
  // the second S1 line, which has one.
  EXPECT_EQ((std::array{get("S1", 4), get("PI", 1), get("ZZ", 1), get("S2", 1, "none.dat")}),
            (std::array{7, 7, 7, 7}));
  EXPECT_THAT(program.row(22), testing::StartsWith("C:\\PROGRAMS\\none.dat: "));

  // An empty BL.PTR still gives an answer, 12 rather than 15, whereas a missing one ends the
  // program.
  site.write("BL.PTR", "");
  EXPECT_EQ(get("S1", 3), 12);
  site.remove("BL.PTR");
  EXPECT_EQ(exit_code_of([&] { get("S1", 3); }), 2);
  EXPECT_THAT(program.log(), HasSubstr("Catastrophic Error: 2 on file: BL.PTR ◄┘"));
}

TEST(ReadCheckedLine, HandsALongLineOverInPiecesOf80) {
  const Site site;
  // The 100 characters come as 80 and 20, and only the piece that ends the line carries the break.
  // A line of exactly 80 leaves its break as a piece of its own, and the last line has none.
  site.write("LONG.TXT", rig::dos(std::string(100, 'a') + "\n" + std::string(80, 'b') + "\nlast"));
  Program program(site);
  auto file = program.disk().open_text("LONG.TXT");
  ASSERT_TRUE(file);
  std::vector<std::string> pieces;
  while (const auto piece = program.console.errors.read_checked_line(*file, "LONG.TXT")) {
    pieces.push_back(*piece);
  }
  EXPECT_EQ(pieces, (std::vector<std::string>{std::string(80, 'a'), std::string(20, 'a') + "\n",
                                              std::string(80, 'b'), "\n", "last"}));
  EXPECT_FALSE(failed(file->error()));
}

TEST(ReadCheckedLine, SendsAReadErrorToTheErrorHandler) {
  Site site;
  // The 1 lets the handler return, so the call can come back with nothing instead of ending the
  // program.
  site.set_errors("30 1 Reading failed");
  site.write("DATA.TXT", rig::dos("one\ntwo\n"));
  Program program(site);
  auto file = program.disk().open_text("DATA.TXT");
  ASSERT_TRUE(file);
  // Set after the open, so that just the reading fails.
  const rig::Fault fault(site, {.call = Call::read, .file = "DATA.TXT", .error = EIO});
  EXPECT_EQ(program.console.errors.read_checked_line(*file, "DATA.TXT"), std::nullopt);
  EXPECT_THAT(program.log(), HasSubstr("DATA.TXT: Reading failed ◄┘"));
}

}  // namespace
