/*
 * Checks the lower layers of the library: screen calls, keyboard, text helpers and the break
 * vector of Bios. Screen tests write through library.screen and read the result back from the
 * machine, which shows whether cursor, text and attributes really arrived. Keys come from a script
 * that is typed ahead, and a read past its end stops the program with exit code 2.
 */
#include <memory>

#include "host/internal/signals.h"
#include "support/stx000_strings.h"
#include "workplace.h"

namespace {

using namespace support;

struct ScreenTest : testing::Test, Workplace {
  Screen& screen = library.screen;
};

TEST_F(ScreenTest, RunsWrapAndSingleCellsKeepWhatTheyAreNotGiven) {
  // Three characters fit in row 24 and the other two go on in row 0. The painted run wraps as
  // well: its second cell is the d, which gets attribute 31 and keeps its character.
  screen.DS_WRITESTRING({24, 77}, 30, "abcde");
  EXPECT_EQ(machine.row(0), "de");
  screen.DS_PAINT({24, 79}, 2, 31);
  EXPECT_EQ(screen.DS_READCELL({0, 1}), (host::Cell{'e', 30}));
  EXPECT_EQ(screen.DS_READCELL({0, 0}), (host::Cell{'d', 31}));
  screen.DS_WRITECHAR(Screen::at_cursor, Screen::same_attribute, 'X');

  std::array<host::Cell, 80> cells;
  cells.back() = {'Z', 5};
  screen.DS_WRITEROW(7, cells);
  EXPECT_EQ(screen.DS_GETCURSOR(), (Position{0, 0}));
  EXPECT_EQ(screen.DS_READCELL({0, 0}), (host::Cell{'X', 31}));
  EXPECT_EQ(screen.DS_READCELL({7, 79}), (host::Cell{'Z', 5}));
}

TEST_F(ScreenTest, ScrollsBothWays) {
  screen.DS_WRITESTRING({1, 0}, 7, "abc");
  // Moves column 1 alone, so the b drops to row 2 and leaves a gap. The next call lifts both rows
  // by one and fills row 24 with attribute 9.
  screen.DS_SCROLLWINDOW(Scroll::down, {1, 1, 2, 1}, 7);
  screen.DS_SCROLLUP(9);
  EXPECT_EQ(machine.row(0) + "/" + machine.row(1), "a c/ b");
  EXPECT_EQ(attribute({24, 0}), 9);
  screen.DS_SCROLLDOWN(9);
  EXPECT_EQ(machine.row(1), "a c");
}

TEST_F(ScreenTest, CursorShapeFollowsTheVideoMode) {
  struct Case {
    int mode, mode_after;
    host::CursorShape first, largest;
  };
  // Modes 1 and 6 are changed to 3 and 2 by DS_INIT, while 7 stays. The size 6 to 9 is possible in
  // mode 7; in the other two the lower line is limited to 7.
  for (const Case& c :
       {Case{7, 7, {11, 12}, {6, 9}}, Case{1, 3, {6, 7}, {6, 7}}, Case{6, 2, {6, 7}, {6, 7}}}) {
    machine.screen().set_mode(c.mode);
    screen.DS_INIT();
    EXPECT_EQ(screen.DS_GETMODE(), c.mode_after);
    screen.DS_SAVESCREEN();
    EXPECT_FALSE(machine.screen().cursor_shape().visible());
    EXPECT_EQ(attribute({24, 79}), 102);
    screen.DS_RESTORESCREEN();
    EXPECT_EQ(machine.screen().cursor_shape(), c.first);
    screen.DS_SETCURSORSIZE(6, 9);
    EXPECT_EQ(machine.screen().cursor_shape(), c.largest);
  }
}

TEST_F(ScreenTest, RefusedKeysBeepAndStillCountAsTheLastKey) {
  Keyboard& keyboard = library.keyboard;
  machine.type("a{" + rig::key::ctrl_c + rig::key::up + rig::key::escape);
  keyboard.KB_UPPERON();
  EXPECT_EQ(keyboard.KB_GETKEY(characters::printable), 'A');
  EXPECT_EQ(keyboard.KB_GETKEY(characters::printable), '{');
  EXPECT_EQ(keyboard.KB_GETKEY({3}), 3);
  // Up and Esc are both refused, one bell each, and then the script is empty. Esc is still
  // remembered as the last key.
  EXPECT_EQ(rig::exit_code_of([&] { keyboard.KB_GETKEY({key::enter}); }), 2);
  EXPECT_EQ(bells(), 2);
  EXPECT_TRUE(keyboard.KB_ESCAPED());
}

TEST(Texts, BlanksWordsReferencesAndDates) {
  // Positions count from 1. Where no word is found the result is 0, but where no blank is found it
  // is the length plus one, so the end of a word can be used without a check.
  EXPECT_EQ(ST_SKIPSET(" \tAB", 1), 3);
  EXPECT_EQ(ST_SKIPSET("   ", 1), 0);
  EXPECT_EQ(ST_FINDSET("AB", 1), 3);
  EXPECT_EQ(ST_FINDSET(" A B", 2), 3);
  // A start of 0 counts as 1.
  EXPECT_EQ(ST_SKIPSET(" A", 0), 2);
  EXPECT_EQ(ST_FINDSET(" A", 0), 1);
  EXPECT_EQ(ST_TRIM(" A B ", Trim::leading), "A B ");
  EXPECT_EQ(ST_TRIM(" A B\r\n", Trim::trailing), " A B");

  EXPECT_EQ(CO_WORD("\tA  BC", 2), "BC");
  EXPECT_EQ(CO_WORD("\tA  BC", 3), "");
  EXPECT_EQ(CO_CHECKREF("42"), "   42");
  for (const char* const text : {"", "123456", "4a", " 4"}) EXPECT_FALSE(CO_CHECKREF(text)) << text;

  int order = 0;
  // The fourth number is no date order and gives dashes.
  for (const char* const date : {"03/05/1990", "05/03/1990", "1990/03/05", "----------"}) {
    EXPECT_EQ(CO_DATE({1990, 3, 5, 0, 0, 0}, static_cast<host::DateOrder>(order++)), date);
  }
}

// The counters are outside the test because the handlers capture nothing.
int first_breaks = 0;
int second_breaks = 0;

TEST(Bios, TakesItsBreakVectorAwayWhenItGoes) {
  const rig::Installation site;
  using rig::key::ctrl_c;
  rig::LocalMachine machine(site, ctrl_c + "x" + ctrl_c + "y");
  host::Keyboard& keyboard = machine.keyboard();
  auto first = std::make_unique<Bios>(machine.screen(), keyboard);
  first->set_break_vector([] { ++first_breaks; });
  // Without this the first handler would still be called by the Ctrl-Break that follows.
  first.reset();
  // With no vector, Ctrl-Break ends the program.
  EXPECT_THROW(keyboard.wait_for_decision(), host::Terminated);
  EXPECT_EQ(first_breaks, 0);

  Bios second(machine.screen(), keyboard);
  second.set_break_vector([] { ++second_breaks; });
  EXPECT_EQ(keyboard.wait_for_decision().character, 'x');
  // The handler puts the key 0/0 into the buffer.
  EXPECT_EQ(keyboard.wait_for_decision(), host::Key{});
  EXPECT_EQ(keyboard.wait_for_decision().character, 'y');
  EXPECT_EQ(second_breaks, 1);
}

}  // namespace
