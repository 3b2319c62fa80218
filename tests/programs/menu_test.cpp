#include "rig/rig.h"

namespace {

using namespace rig::key;
using rig::Installation;
using testing::HasSubstr;
using testing::Not;

constexpr int outcome_row = 19;

TEST(Menu, EveryFormOpensWithItsHelpAndGivesTheMenuBackOnAShortTerminal) {
  const Installation site;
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
    EXPECT_EQ(terminal.row(outcome_row), "");
    terminal.type(entry);
    ASSERT_TRUE(terminal.shows(23, "F1 Help")) << title;
    terminal.type(f1);
    ASSERT_TRUE(terminal.shows(0, std::string("Help: ") + title));
    terminal.type(escape);
    ASSERT_TRUE(terminal.stops_showing("Help:"));
    terminal.type(escape);
  }
  ASSERT_TRUE(terminal.shows(0, "Design workbench"));
  terminal.type(escape);
  EXPECT_EQ(terminal.exit_code(), 0);
  EXPECT_TRUE(terminal.modes_are_sane());
}

TEST(Menu, SaysWhatCameOfAProgram) {
  struct Case {
    std::string keys;
    std::string outcome;
  };
  const std::vector<Case> cases{
      {"a" + ctrl_backspace + "Quay" + enter, "Q63 answered: Quay\n"},
      {up + enter + "shop" + f9, "q57 answered: C:\\SHOP\n"},
      {down + enter + enter + "Y" + enter, "/printer\n"},
      {"p" + enter, "/SAMPLE/PLOT.HPG\n"},
      {"us" + enter, "/SAMPLE/HARBOUR.UPL\n"},
      {"us" + enter + "u", "No upload is pending"},
      {"rHB-1999" + enter + enter, "No record with REQUEST_ID:HB-1999 "},
  };
  for (const auto& [keys, outcome] : cases) {
    const Installation site;
    const auto [exit_code, log] = site.run({"MENU"}, keys + escape);
    EXPECT_EQ(exit_code, 0);
    EXPECT_THAT(log, HasSubstr(outcome));
  }
}

TEST(Menu, AFailureIsShownAndNeverPassesForOutput) {
  const Installation site;
  site.write("PLOT.HPG", "an earlier plot");
  site.write_script("PLOTPREP", "exit 99");
  site.write_script("PICPLOT", "touch started");
  site.write_script("R2201", "kill -9 $$");
  site.remove(site.programs() / "q41");
  const std::string log = site.run({"MENU"}, "p" + enter + "1d" + "u" + escape + escape).log;
  EXPECT_THAT(log, HasSubstr("PLOTPREP ended with exit code 99."));
  EXPECT_THAT(log, HasSubstr("R2201 was ended by a signal."));
  EXPECT_THAT(log, HasSubstr("q41 cannot be started (DOS error 2)."));
  EXPECT_THAT(log, Not(HasSubstr("The output went")));
  EXPECT_FALSE(site.exists("started"));

  site.remove("BL.PTR");
  EXPECT_EQ(site.run({"MENU"}).exit_code, 1);
}

TEST(Menu, ALevelOfAHierarchyIsNamedByItsNumbers) {
  const Installation site;
  site.write("Zoo/-12a.dfd", "");
  site.write_script("PLOTPREP", "printf '%s ' \"$@\" >words; exit 98");
  site.run({"MENU"}, "p" + end + enter + escape);
  EXPECT_EQ(site.read("words"), "C:\\PROGRAMS PLOT.INT ZOO.DFD 1.2.10 ");
}

TEST(Update, ReplacesProgramsAndUntouchedFilesAndKeepsWhatIsTheUsers) {
  const Installation site;
  const auto ship = [&](const std::string& version) {
    for (const char* const name : {"PROGRAMS/KEPT", "PROGRAMS/EDITED", "SAMPLE/WORK"}) {
      site.write(std::string("fresh/") + name, version);
    }
    site.write_script("../SAMPLE/fresh/PROGRAMS/TOOL", version);
    EXPECT_EQ(site.run({SOURCE_DIRECTORY "/scripts/update-workbench", "fresh", "own"}).exit_code,
              0);
  };
  ship("one");
  site.write("own/PROGRAMS/EDITED", "mine");
  site.remove("own/SAMPLE/WORK");
  ship("two");
  ship("three");
  EXPECT_THAT(site.read("own/PROGRAMS/TOOL"), HasSubstr("three"));
  EXPECT_EQ(site.read("own/PROGRAMS/KEPT"), "three");
  EXPECT_EQ(site.read("own/PROGRAMS/EDITED"), "mine");
  EXPECT_FALSE(site.exists("own/SAMPLE/WORK"));
}

}  // namespace
