/*
 * Checks the host layer without a terminal: input given as a script of bytes becomes keys, and
 * what is printed becomes a log. The script tests compare a probe's log or a local machine's rows,
 * and the screen tests look at cells directly. The remaining tests cover the conversion from UTF-8
 * to the code page and the date order, which the probe reads from locales built on the spot.
 */
#include "host/code_page.h"
#include "rig/rig.h"

namespace {

using rig::Installation;
using testing::EndsWith;

TEST(Script, BytesAreKeys) {
  const Installation site;
  // A carriage return and newline together are one Enter, so the four line-end bytes give three.
  // An Esc before "[Z" stays a key of its own, and the unknown sequence "[9x" falls apart into Esc
  // and its characters.
  const auto outcome = site.run({PROBE, "keys"}, "a\r\n\n\r\033OP\033[20~\033\033[Z\033[9x\bq");
  EXPECT_THAT(outcome.log, EndsWith("\n97/30 13/28 13/28 13/28 0/59 0/67 27/1 0/15 27/1 91/26 "
                                    "57/10 120/45 8/14 113/16\n"));
}

TEST(Script, EndOfInputPassesAnAcknowledgementAndEndsADecision) {
  const Installation site;
  const auto outcome =
      site.run({PROBE, "print", "one\n", "acknowledge", "print", "two \x11\xD9", "decide"});
  // At the end of input the acknowledgement passes, so "two" is still printed; the decision has no
  // such way out and ends the program, without a "key" line.
  EXPECT_EQ(outcome.exit_code, 2);
  EXPECT_EQ(outcome.log, "one\ntwo ◄┘\n");
  EXPECT_EQ(site.run({"sh", "-c", PROBE " decide <&- >&-"}).exit_code, 2);
}

TEST(Script, UnusedKeysAreLeftForChildParentAndSuccessor) {
  const Installation site;
  // Telling Esc from a sequence means looking at the byte after it, and that byte must be left for
  // whoever reads next. Here the first Esc goes to the parent, a to its child, the second Esc to
  // the parent again, Enter to the next probe and b to the last.
  const auto outcome =
      site.run({"sh", "-c",
                PROBE " decide run " PROBE " 1 decide decide; " PROBE " decide; " PROBE " decide"},
               "\033a\033\r\nb");
  EXPECT_EQ(outcome.log, "key 27\nkey 97\nstatus 0\nkey 27\nkey 13\nkey 98\n");
}

TEST(Script, OnlyAWaitTakesAKey) {
  const Installation site;
  rig::LocalMachine machine(site, "abx\bc\n");
  // A poll does not report the waiting keys as a break or use them up: the line read next still
  // starts with a. The \b takes back the x.
  EXPECT_FALSE(machine.keyboard().poll());
  EXPECT_EQ(machine.keyboard().read_line(), "abc");
  EXPECT_EQ(machine.row(0), "abc");
  EXPECT_EQ(machine.keyboard().read_line(), std::nullopt);
}

TEST(Script, LinesThatScrollAwayAreLoggedOnce) {
  const Installation site;
  std::string lines;
  // Sixty lines are more than the screen's 25 rows, so many scroll away while the rest are still
  // on the screen at the end.
  for (int n = 1; n <= 60; ++n) lines += "line " + std::to_string(n) + "\n";
  EXPECT_EQ(site.run({PROBE, "print", lines}).log, lines);
}

TEST(Screen, WritesWrapAndScrollingKeepsToItsArea) {
  const Installation site;
  rig::LocalMachine machine(site);
  host::Screen& screen = machine.screen();
  // The text runs past the last cell and goes on at the top, where c and d land.
  screen.write({24, 78}, 0x1E, "abcd");
  screen.write({1, 0}, 0x1E, "ef");
  screen.put({25, 0}, {'x', 7});
  // The area is cut to the screen, rows 0 to 2 from column 1 on, and a count of -1 moves it down a
  // row: d drops under c, beside the e, and f goes to row 2. The emptied row takes the new
  // attribute.
  screen.scroll_up({-3, 1, 2, 200}, -1, 0x70);
  EXPECT_EQ(machine.row(0) + "|" + machine.row(1) + "|" + machine.row(2), "c|ed| f");
  EXPECT_EQ(screen.cell({0, 1}).attribute, 0x70);
  EXPECT_EQ(screen.cell({24, 79}), (host::Cell{'b', 0x1E}));
}

TEST(Screen, WritingCostsNoSystemCall) {
  const Installation site;
  const int exit_code = site.run({PROBE, "quietly"}).exit_code;
  if (exit_code == 77) GTEST_SKIP() << "strict seccomp is not available";
  EXPECT_EQ(exit_code, 0);
}

TEST(CodePage, WhatItLacksBecomesAQuestionMark) {
  // One question mark stands for one character, whatever its length: three bytes for the euro
  // sign, four for the emoji. The expected text is split because an e right after \xE1 would be
  // read as part of the escape.
  EXPECT_EQ(host::from_utf8("Größe ½ € \t😀 \xC3"),
            "Gr\x94\xE1"
            "e \xAB ? ?? ?");
}

TEST(CodePage, PrintableAsciiStaysAsItIsAndAnyOtherByteIsSeenWhereverItStands) {
  const std::string plain = " ~0123456789abcdef";  // two words of eight and a tail
  EXPECT_TRUE(host::is_printable_ascii(plain));
  EXPECT_EQ(host::from_utf8(plain), plain);
  for (std::size_t at = 0; at < plain.size(); ++at) {
    // \x1F and \x7F are the neighbours of the printable range, and the zero byte needs its length
    // given. The last one is é, two bytes that become the single byte \x82, so what follows must
    // not shift.
    for (const std::string_view odd : {std::string_view("\x1F"), std::string_view("\x7F"),
                                       std::string_view("\0", 1), std::string_view("\xC3\xA9")}) {
      std::string text = plain;
      text.replace(at, 1, odd);
      std::string expected = plain;
      expected[at] = odd == "\xC3\xA9" ? '\x82' : '?';
      EXPECT_FALSE(host::is_printable_ascii(text)) << at;
      EXPECT_EQ(host::from_utf8(text), expected) << at;
    }
  }
}

TEST(Country, DateOrderFollowsTheLocale) {
  Installation site;
  // The C library looks for locales here, so the test does not depend on those installed on the
  // system.
  site.environment["LOCPATH"] = site.scratch();
  // The C library never frees its copy of LOCPATH.
  site.environment["ASAN_OPTIONS"] = "detect_leaks=0";
  for (const auto& [locale, order] : {std::pair{"C", "0"}, {"de_DE", "1"}, {"sv_SE", "2"}}) {
    site.run({"localedef", "-i", locale, "-f", "ISO-8859-1", site.scratch() / locale});
    site.environment["LC_TIME"] = locale;
    EXPECT_EQ(site.run({PROBE, "order"}).log, std::string("order ") + order + "\n");
  }
}

}  // namespace
