/*
 * Runs the formatter on small listings and compares what it writes with the full expected text.
 * Most tests go through expect(), which writes SORTED, calls format() and reads APPL back; those
 * needing a fragment, a warning or a failure call format() themselves. The cases of one test share
 * one installation, so each case writes over the SORTED and APPL of the case before it.
 */
#include <string>

#include "workshop.h"

namespace translator {
namespace {

using testing::HasSubstr;

class Formatter : public testing::Test, public Workshop {
 protected:
  // Both texts pass through rig::dos, so cases are written with plain \n. The checks are EXPECT,
  // so a failing case doesn't stop the later ones, and the streamed input tells which case failed.
  void expect(const std::string& sorted, const std::string& expected) {
    site.write("SORTED", rig::dos(sorted));
    EXPECT_TRUE(format()) << sorted;
    EXPECT_EQ(site.read("APPL"), rig::dos(expected)) << sorted;
  }
};

/// A response's name fills the columns by which it is looked up.
std::string name(const std::string& text) { return text + std::string(22 - text.size(), ' '); }
// name() pads to 22 columns, so text must not be longer: the unsigned subtraction would wrap. This
// prefix and the one in valid() are both 11 characters long, which puts the name in the same
// columns of both lines.
std::string response(const std::string& text) { return "/RESPONSES " + name(text) + " * L\n"; }
std::string valid(const std::string& text) { return "/VALID 001 " + name(text) + "!\n"; }

TEST_F(Formatter, LaysOutEachGroup) {
  // An empty expectation means that the lines are dropped. /X ends a /GLOBAL-RECORDS group and the
  // next one gets its heading again, while /TASKS E F after /X continues without a heading; only
  // after /RESPONSES is /TASKS printed anew. The /FILLER literal is split because \x1F would
  // otherwise take the b as another hex digit.
  const char* const cases[][2] = {
      {"no slash\n\n", ""},
      {"1 /appl a/b\n2 /APPLE\n/MAP", "/appl a/b \n/APPLE \n/MAP\n"},
      {"/VALID X\n/MENU T\n/USING-RECORDS R\n/RESPONSES NEVER\n", ""},
      {"/APPL ADD [A B] 0 12 [] [x  y]z [open \n/APPL A B 7 X\n/APPL\n",
       "/TOOL VEPA\n/APPL ADD A B * 12 \n\t* x  y z open    \n"
       "/APPL A B 7    0 X \n\t \n/APPL      0  \n\t \n"},
      {"/GLOBAL-RECORDS A  1\n/GLOBAL-RECORDS B\n/X\n/GLOBAL-RECORDS C\n",
       "/GLOBAL-RECORDS\n\tA 1  \n\t  B  \n/EOG\n/X \n/GLOBAL-RECORDS\n\tC  \n/EOG\n"},
      {"/TASKS A B C\n/TASKS D\n/X\n/TASKS E F\n/RESPONSES R * S\n/TASKS G H\n",
       "\n/TASKS  A B \n\t   D  \n/EOT \n/X \n\t   E F \n/EOT \n"
       "/RESPONSES \n\t   R S *  \n/TASKS  G H \n/EOT \n"},
      {"/FILLER  a\x1E\x1F"
       "b\n",
       " a\n b \n"},
      {"/DIALOG A 1\n/FILLER .\n/DIALOG B 0 X\n/DIALOG C\n/FILLER ..\n/DIALOG D 2\n",
       "/TOOL VEPG\n/DIALOG B \n/DIALOG C  \n.. \n/DIALOG D 2 \n"},
      {"/MAP  A\n/MAP B\n", "/TOOL MAPPING\n/MAP  A \n/MAP B \n"},
      {"/FUNCTIONS F\n/USING-RECORDS A X\n/MENU F 1 'A'\t'B b' C'\n/USING-RECORDS B\n/MENU\n"
       "/FUNCTIONS  G\n/VALID X\n/X\n/FUNCTIONS H\n/MENU T 'open\n",
       "\n/FUNCTIONS\n\t   F \n\t\t  /USING-RECORDS A  /EOU\n/MENU N 1 \n'A'\n'B b'\nC'\n"
       "B  /EOU\n/MENU \n/\n\t G \n\t\t  /RESPONSE-TABLE  /EOR \n/X \n"
       "/\n\tH \n/MENU Y \n'open '\n\n"},
  };
  for (const auto& [sorted, expected] : cases) expect(sorted, expected);
}

TEST_F(Formatter, TranslatesResponseKeys) {
  const char* const cases[][2] = {{"'0'", "'J'"}, {"'x'", "'9'"}, {"I..", "I@."}, {"h", "h1"},
                                  {"'a'", "' '"}, {"*0", "*0"},   {"'", "' "}};
  for (const auto& [key, translated] : cases) {
    // The key is the second word of the input but is printed after the third: R 'x' S T becomes R
    // S '9' T.
    expect("/RESPONSES R " + std::string(key) + " S T\n/TASKS A B\n",
           "/RESPONSES \n\t   R S " + std::string(translated) + " T  \n/TASKS  A B \n/EOT \n");
  }
}

// Positions count from 1 within a run: A, B, A, OLD are 1 to 4. B therefore gives 2, b adds
// nothing, and A gives 1, the first of its two positions. C starts a new run as 1, where B no
// longer has a number.
TEST_F(Formatter, NumbersResponsesWithinTheirOwnRun) {
  expect(response("A") + response("B") + response("A") + response("OLD") + "/FUNCTIONS F\n" +
             valid("B") + valid("b") + valid("A") + response("C") + "/FUNCTIONS G\n/FUNCTIONS H\n" +
             valid("B") + valid("C") + "/VALID \n",
         "/RESPONSES \n\t   A L *  /\n\t B L *  /\n\t A L *  /\n\t OLD L *  \n"
         "/FUNCTIONS\n\t   F \n\t\t  /RESPONSE-TABLE    2    1  /EOR \n"
         "/RESPONSES \n\t   C L *  \n"
         "/FUNCTIONS\n\t   G /\n\tH \n\t\t  /RESPONSE-TABLE    1  /EOR \n");

  std::string many;
  // Names count from 1 so that R1200 is also the 1200th response; its four digits still leave a
  // blank in the five-column number.
  for (int i = 1; i <= 1200; ++i) many += response("R" + std::to_string(i));
  site.write("SORTED", many + "/FUNCTIONS F\n" + valid("R1200"));
  ASSERT_TRUE(format());
  EXPECT_THAT(site.read("APPL"), HasSubstr("/RESPONSE-TABLE 1200  /EOR"));
}

TEST_F(Formatter, CutsResponsesAndMenuItems) {
  // Longer than both limits: the response keeps 62 characters, the menu item 77 plus its closing
  // quote, and the item after it is unaffected.
  const std::string text(90, 'x');
  expect("/RESPONSES R * S " + text + "\n/FUNCTIONS F\n/MENU T '" + text + "' 'B'\n",
         "/RESPONSES \n\t   R S * " + text.substr(0, 62) + "  \n/FUNCTIONS\n\t   F \n/MENU Y \n'" +
             text.substr(0, 77) + "'\n'B'\n\n");
}

TEST_F(Formatter, RaisesTooSmallANumberOfResponsesAndWarns) {
  // The same maximum of 2 stands for ENOUGH but becomes 3 for SHORT, which follows the function.
  // 2a is read as 2, as the warning shows.
  expect(response("A") + response("B") + "/APPL X ENOUGH 1 2\n/FUNCTIONS F\n/APPL X SHORT 1 2a\n",
         "/TOOL VEPA\n/APPL X ENOUGH 1 2 \n\t \n/RESPONSES \n\t   A L *  /\n\t B L *  \n"
         "/FUNCTIONS\n\t   F \n/APPL X SHORT 1    3 \n\t \n");
  EXPECT_EQ(site.read(site.printer()),
            rig::dos("WARNING: Specified MAX NUMBER of RESPONSES <2> in SHORT\n"
                     "is less than the actual NUMBER of RESPONSES <3>.\t Using <3>.\n"));
}

TEST_F(Formatter, AFileThatFailsIsNeverASuccess) {
  using enum rig::Call;
  struct Case {
    rig::FaultRule rule;
    std::string sorted;
    const char* shown;
  };
  const std::string more_than_a_buffer(70000, 'x');
  const Case cases[] = {
      {{open, "SORTED"}, "", " cannot open input file "},
      {{open, "APPL"}, "", " cannot create output file"},
      {{read, "SORTED"}, "/X\n", "SORTED: "},
      {{write, "APPL"}, "/X\n", "APPL: "},
      {{close, "APPL"}, "/X\n", "APPL: "},
      {{write, "APPL"}, "/FUNCTIONS F\n/MENU " + more_than_a_buffer, "APPL+: "},
  };
  for (const Case& c : cases) {
    site.write("SORTED", c.sorted);
    // Created after SORTED is written, so the rule can't hit the setup, and scoped to one
    // iteration.
    const rig::Fault fault(site, c.rule);
    EXPECT_FALSE(format()) << c.shown;
    EXPECT_THAT(log, HasSubstr(c.shown));
  }
}

}  // namespace
}  // namespace translator
