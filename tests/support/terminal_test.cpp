/*
 * Runs a small form program in a real terminal and compares what a user would see. The program
 * draws at its own pace, so each step types keys and then waits with shows() or reaches() until
 * the screen has caught up; direct comparisons come only after such a wait. The fixture writes the
 * messages and files first and starts the program afterwards.
 */
#include "workplace.h"

namespace {

using namespace rig::key;

struct FormInTerminal : testing::Test {
  // Called in the initialiser of terminal, because the program reads its messages when it starts.
  // For the same reason site must be declared before terminal.
  static const rig::Installation& prepared(const rig::Installation& site) {
    install_messages(site,
                     "message 500\nclear-screen\n3|  Printer\n23|[F1] Help\n"
                     "message 501\n5|Some advice");
    for (const char* const name : {"beta.tst", "ALPHA.TST", "OTHER.TXT"}) site.write(name, "");
    return site;
  }

  void SetUp() override { ASSERT_TRUE(terminal.shows(3, "Printer")); }

  testing::AssertionResult cursor_reaches(host::Position at) {
    return terminal.reaches([&] { return terminal.cursor() == at; });
  }

  rig::Installation site;
  rig::Terminal terminal{prepared(site), {FORM_PROBE, "C:\\PROGRAMS"}};
};

TEST_F(FormInTerminal, OverwritesUntilInsertIsPressedAndSurvivesCtrlBreak) {
  // The field starts at column 10. After abc and two steps left the cursor is on the b at column
  // 11, which X replaces. YZ then goes in before the c and leaves the cursor at 14.
  terminal.type("abc" + left + left + "X");
  ASSERT_TRUE(terminal.shows(3, "  Printer aXc"));
  terminal.type(ctrl_c);
  ASSERT_TRUE(terminal.reaches([&] { return terminal.output().find('\a') != std::string::npos; }));
  terminal.type(insert + "YZ");
  ASSERT_TRUE(terminal.shows(3, "  Printer aXYZc"));
  EXPECT_TRUE(cursor_reaches({3, 14}));
  EXPECT_EQ(terminal.attribute({3, 21}), 0x70);
  terminal.type(escape);
  EXPECT_EQ(terminal.exit_code(), 0);
  EXPECT_TRUE(terminal.modes_are_sane());
}

TEST_F(FormInTerminal, HelpLeavesTheScreenAsItWas) {
  terminal.type("abc" + left);
  // Both waits are needed before the text is kept: a form drawn only in part would never match
  // later.
  ASSERT_TRUE(cursor_reaches({3, 12}));
  ASSERT_TRUE(terminal.shows(3, "abc"));
  const std::string form = terminal.text();
  // Neither x nor Enter ends the help or reaches the form behind it; Esc does.
  terminal.type(f1 + "x" + enter);
  ASSERT_TRUE(terminal.shows(5, "Some advice"));
  ASSERT_TRUE(terminal.stops_showing("Printer"));
  terminal.type(escape);
  EXPECT_TRUE(terminal.reaches([&] { return terminal.text() == form; }));
  EXPECT_TRUE(cursor_reaches({3, 12}));
  EXPECT_EQ(terminal.attribute({23, 0}), 14);
}

TEST_F(FormInTerminal, PicksAFileOverTheFormAndRestoresIt) {
  terminal.type(f2);
  ASSERT_TRUE(terminal.shows(6, "╚════════════════ 1 of 2 ═╝"));
  EXPECT_EQ(terminal.row(2), "    ║ ALPHA                   ║");
  EXPECT_EQ(terminal.row(3), "  Pr║ BETA                    ║");
  // Column 29 is the last one inside the frame, so the bar runs the full width and not just under
  // the name.
  EXPECT_EQ(terminal.attribute({2, 29}), 0x70);
  terminal.type(down + enter);
  // The name enters the field without its extension, and the cursor stands behind it at 10 + 4.
  ASSERT_TRUE(terminal.shows(3, "  Printer BETA"));
  EXPECT_TRUE(terminal.stops_showing("═"));
  EXPECT_TRUE(cursor_reaches({3, 14}));
}

TEST_F(FormInTerminal, FatalErrorWaitsForEnterAndStops) {
  // The text typed into the form becomes the description of the error.
  terminal.type("Disk trouble" + f9);
  ASSERT_TRUE(terminal.shows(24, "◄┘ to continue"));
  const std::string stars(47, '*');
  EXPECT_TRUE(terminal.shows(stars + "\n*****     B00  BRINDLEAF FATAL ERROR      *****\n" + stars +
                             "\n\nError code    :              7\nDatabase code :            255\n"
                             "Description   : Disk trouble\n\n\n◄┘"));
  EXPECT_EQ(terminal.row(3), "");
  terminal.type("x" + enter);
  EXPECT_EQ(terminal.exit_code(), 1);
  // Code 7 is reported as 5000 + 7 and the database code 255 in hexadecimal.
  EXPECT_TRUE(terminal.shows("? Error: Brindleaf error\n  Error Code 5007, Status FF"));
}

TEST(CommandTail, IsAskedForWhenEmpty) {
  const rig::Installation site;
  // Without arguments the program takes the first input line as its command tail, and the Esc
  // behind it goes to the form. With no input at all it stops with code 2.
  const auto outcome = site.run({FORM_PROBE}, " C:\\PROGRAMS\n" + escape);
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_THAT(outcome.log, testing::StartsWith("PROBE_TAIL:"));
  EXPECT_EQ(site.run({FORM_PROBE}).exit_code, 2);
}

}  // namespace
