/*
 * Drives the program q41 through its form and checks three things: the rows that it writes to the
 * design, the defaults that it keeps there for the next form, and the text on its screen. Runs
 * that can go through unattended send all their keys at once and are judged by their log. Where
 * the screen must be seen between keys, or another program must act in the middle, a terminal is
 * used instead. The tests share one small design, made anew for each of them, and read it back as
 * plain text.
 */
#include <csignal>

#include "rig/design.h"
#include "rig/rig.h"

namespace {

using namespace rig::key;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

const rig::Command q41{"q41", "C:\\PROGRAMS"};
const std::string any_key = " ";
// Empties a field that may hold a preset or an earlier value, before new text is typed into it.
const std::string erase = ctrl_backspace + del;

class StoredDefaults : public testing::Test {
 protected:
  // The name of store 2 is the reference of store 3.
  StoredDefaults() {
    // The names clash on purpose: PEAR is in both diagrams, and D1 is a reference in both sets.
    // The one connection at the start, store 1 with CRATE of the other diagram, is the "1|3" that
    // every expected list of connections contains.
    rig::new_design(site, R"(
      INSERT INTO lds_diagram VALUES (1, 'SHOP'), (2, 'DEPOT');
      INSERT INTO entity (id, lds_id, ref, name) VALUES
        (1, 1, 11, 'APPLE'), (2, 1, 12, 'PEAR'), (3, 2, 13, 'CRATE'), (4, 2, 14, 'PEAR');
      INSERT INTO dfd_set VALUES (1, 'TRADE'), (2, 'OTHER');
      INSERT INTO data_store (id, dfd_set_id, ref, name) VALUES
        (1, 1, 'D1', 'SHELF_WITH_A_NAME_OF_31_LETTERS'), (2, 1, 'D2', 'D3'), (3, 1, 'D3', 'TILL'),
        (4, 2, 'D1', 'FAR');
      INSERT INTO store_entity VALUES (1, 3);
    )");
  }

  // One line for each connection, store before entity, in a fixed order so that whole texts can be
  // compared: store 2 with entity 1 gives "2|1".
  std::string connections() const {
    return rig::sql(site, "SELECT store_id, entity_id FROM store_entity ORDER BY 1, 2;");
  }
  std::string defaults() const {
    return rig::sql(site, "SELECT key, value FROM system_default ORDER BY key;");
  }
  // The old printer output goes first, so that the text returned is that of this run alone.
  std::string cross_reference() const {
    site.remove(site.printer());
    EXPECT_EQ(site.run({"R2206", "C:\\PROGRAMS", "BL"}, enter + "Y" + enter).exit_code, 0);
    return site.read(site.printer());
  }

  rig::Installation site;
};

TEST_F(StoredDefaults, ConnectionsShowInTheReportAndTheValuesPresetItsForm) {
  rig::Terminal terminal(site, q41);
  ASSERT_TRUE(terminal.shows(10, "Data store"));
  terminal.type("shop" + enter + "11" + enter + "c" + enter + "trade" + enter + "d1" + enter);
  ASSERT_TRUE(terminal.shows(16, "now connected"));
  EXPECT_EQ(terminal.row(4).substr(30), "APPLE");
  EXPECT_EQ(terminal.row(10).substr(30), "SHELF_WITH_A_NAME_OF");
  // The form shows the first 20 letters of the store's name, but the stored default must hold all
  // 31. It also holds names, where the user typed the references 11 and d1 and small letters.
  EXPECT_EQ(defaults(),
            "ADDAS|SHELF_WITH_A_NAME_OF_31_LETTERS\nADDFD|TRADE\nADENT|APPLE\nADLDS|SHOP\n");
  EXPECT_THAT(cross_reference(), ContainsRegex("11 +APPLE +SHOP"));
  EXPECT_THAT(site.run({"R2201", "C:\\PROGRAMS", "BL"}, enter + "N" + enter + escape).log,
              ContainsRegex("SHOP.*APPLE"));

  // Only the action is typed: the other fields still hold the values accepted before, so this asks
  // for the same connection again.
  terminal.type("c" + enter + enter + enter);
  ASSERT_TRUE(terminal.shows(22, "already connected"));
  EXPECT_EQ(terminal.row(16), "");
  terminal.type(any_key + "d" + f9);
  ASSERT_TRUE(terminal.shows(16, "now disconnected"));
  terminal.type("d" + f9);
  ASSERT_TRUE(terminal.shows(22, "not connected"));
  terminal.type(any_key + escape);
  EXPECT_EQ(terminal.exit_code(), 0);
  EXPECT_EQ(connections(), "1|3\n");
  EXPECT_THAT(cross_reference(), Not(HasSubstr("APPLE")));
}

TEST_F(StoredDefaults, ListsOfferTheChosenDiagramAndSet) {
  const std::string last = f2 + end + enter;
  const std::string first = f2 + home + enter;
  // The store's first entity is one of the other diagram, which must not get into the second list.
  const rig::Outcome outcome =
      site.run(q41, last + last + f2 + "C" + enter + last + f2 + home + down + enter + up + first +
                        "C" + tab + tab + first + escape);
  // PEAR was accepted with the second store of the list, which gives 1|2, and then APPLE with the
  // first, which gives 2|1. 1|3 was there from the start.
  EXPECT_EQ(connections(), "1|2\n1|3\n2|1\n");
  EXPECT_THAT(outcome.log, ContainsRegex("Ref: D3 +TILL"));
  EXPECT_THAT(outcome.log, Not(testing::AnyOf(HasSubstr("CRATE"), HasSubstr("FAR"))));
}

TEST_F(StoredDefaults, AStoreStaysChosenWhenItsNameIsAnotherStoresReference) {
  // D2 chooses store 2, whose name is D3. The second acceptance leaves the store field alone, so
  // it must add 2|2; were the shown name looked up again as a reference, it would add 3|2.
  site.run(q41, "shop\tapple\tC\ttrade\tD2\t" + up + erase + "pear\tC" + f9 + escape);
  // The new run has only the stored names to start from. D3 must still mean store 2, and the
  // untouched PEAR must now be the one of DEPOT, entity 4, which gives 2|4.
  site.run(q41, erase + "depot\t\tC" + f9 + escape);
  EXPECT_EQ(connections(), "1|3\n2|1\n2|2\n2|4\n");
}

TEST_F(StoredDefaults, EachRefusalSaysWhyAndChangesNothing) {
  const std::string required = "must be filled in";
  for (const auto& [keys, message] : std::vector<std::pair<std::string, std::string>>{
           {"\t", required},
           {"NOWHERE\t", "no LDS diagram"},
           {"SHOP" + f9, required},
           {"SHOP\tCRATE\t", "no entity"},
           {"SHOP\t99\t", "no entity"},
           {"SHOP\t14\t", "another"},
           {"SHOP\tPEAR\tX\t", required},
           {"SHOP\tPEAR\tC\tNOTHING\t", "no DFD set"},
           {"SHOP\tPEAR\tC\tTRADE\tFAR" + up + f9, "no data store"},
       }) {
    const rig::Outcome outcome = site.run(q41, keys + any_key + escape);
    EXPECT_THAT(outcome.log, HasSubstr(message)) << keys;
    EXPECT_EQ(outcome.exit_code, 0) << keys;
  }
  // All the runs above worked on the same design, so one look at the end covers them all: the
  // first connection is still alone, and no default was stored.
  EXPECT_EQ(connections() + defaults(), "1|3\n");
}

TEST_F(StoredDefaults, ANameIsLookedForInTheChosenDiagramAfterAForeignReference) {
  // Reference 14 belongs to the PEAR of DEPOT and is refused in SHOP. The name typed after it must
  // find entity 2, the PEAR of SHOP, and not entity 4, to which the refused reference pointed.
  site.run(q41, "SHOP\t14" + up + down + enter + any_key + erase + "PEAR\tC\tTRADE\tTILL\t");
  EXPECT_EQ(connections(), "1|3\n3|2\n");
}

TEST_F(StoredDefaults, DefaultsThatNameNothingAreNotShownAndEscapeStoresNothing) {
  // Only TRADE stands by itself. GONE is no diagram, so APPLE has no diagram to be looked for in,
  // and FAR is a store of the other set.
  rig::sql(site, R"(INSERT INTO system_default VALUES
    ('ADLDS', 'GONE'), ('ADENT', 'APPLE'), ('ADDFD', 'TRADE'), ('ADDAS', 'FAR');)");
  const std::string before = defaults();
  const std::string log = site.run(q41, "SHOP" + enter + escape).log;
  EXPECT_THAT(log, HasSubstr("TRADE"));
  for (const char* const stale : {"GONE", "APPLE", "FAR"}) EXPECT_THAT(log, Not(HasSubstr(stale)));
  EXPECT_EQ(defaults(), before);
}

// A power cut at each place where the acceptance commits a change of the design.
TEST_F(StoredDefaults, APowerCutLeavesAllOfAnAcceptanceOrNoneOfIt) {
  const std::string keys = "shop\t11\tc\ttrade\td1\t" + escape;
  const std::string design = site.read("DESIGN.DB");
  const std::string before = connections() + defaults();
  const std::string after =
      "1|1\n1|3\nADDAS|SHELF_WITH_A_NAME_OF_31_LETTERS\nADDFD|TRADE\nADENT|APPLE\nADLDS|SHOP\n";
  // Each round lets one more commit pass before the cut. The first round in which the cut finds no
  // commit left is a run that went through, so it must show the new state, and it ends the loop.
  for (long commit = 0;; ++commit) {
    SCOPED_TRACE("a power cut as change " + std::to_string(commit + 1) + " is committed");
    site.write("DESIGN.DB", design);
    bool struck = false;
    {
      // A change is committed once its journal is gone.
      const rig::Fault cut(
          site,
          {.call = rig::Call::remove, .file = "DESIGN.DB-journal", .after = commit, .kill = true});
      rig::use_fault_plan(nullptr);
      const rig::Outcome outcome = site.run(q41, keys);
      struck = cut.struck();
      EXPECT_EQ(outcome.exit_code, struck ? 128 + SIGKILL : 0);
    }
    // Connections and defaults are compared as one text, so a cut that kept the connection but
    // lost the defaults, or the reverse, fails here.
    EXPECT_EQ(connections() + defaults(), struck ? before : after);
    if (!struck) break;
  }
}

// A stored default that the form refuses shows as an empty field. The user types that very name
// once another program has made it valid, or in another group, and another program stores the
// default meanwhile: what the user typed is stored all the same.
TEST_F(StoredDefaults, ANameTypedWhereTheFormClearedTheDefaultIsStoredAsTheUsersChoice) {
  const rig::Command r2201{"R2201", "C:\\PROGRAMS", "BL"};
  const std::string newer = "INSERT INTO lds_diagram VALUES (3, 'NEWER');";
  const std::string store = "\tC\tTRADE\tTILL\t" + escape;
  const struct {
    rig::Command program;
    std::string stored;
    /// Typed into the first field before the other program stores.
    std::string first;
    // In turn: the SQL that the other program runs while the form waits, the keys typed after it,
    // the default that is looked at, and the value that it must have at the end.
    std::string meanwhile, rest, key, chosen;
  } cases[] = {
      {q41, "('ADLDS', 'NEWER')", "NEWER",
       newer + "INSERT INTO entity (id, lds_id, ref, name) VALUES (5, 3, 15, 'NEW_ONE');",
       "\tNEW_ONE" + store, "ADLDS", "NEWER"},
      {q41, "('ADLDS', 'SHOP'), ('ADENT', 'CRATE')", "DEPOT", "", "\tCRATE" + store, "ADENT",
       "CRATE"},
      {q41, "('ADDFD', 'LATER')", "SHOP",
       "INSERT INTO dfd_set VALUES (3, 'LATER');"
       "INSERT INTO data_store (id, dfd_set_id, ref, name) VALUES (5, 3, 'L1', 'LATE');",
       "\tAPPLE\tC\tLATER\tL1\t" + escape, "ADDFD", "LATER"},
      {q41, "('ADDFD', 'TRADE'), ('ADDAS', 'FAR')", "SHOP", "",
       "\tAPPLE\tC\t" + erase + "OTHER\tFAR\t" + escape, "ADDAS", "FAR"},
      {r2201, "('ADLDS', 'NEWER')", "NEWER", newer, enter + "Y" + enter, "ADLDS", "NEWER"},
  };
  const std::string design = site.read("DESIGN.DB");
  for (const auto& [program, stored, first, meanwhile, rest, key, chosen] : cases) {
    SCOPED_TRACE(program.front() + " and " + key);
    site.write("DESIGN.DB", design);
    rig::sql(site, "INSERT INTO system_default VALUES " + stored + ";");
    rig::Terminal terminal(site, program);
    ASSERT_TRUE(terminal.shows("Esc Leave"));
    terminal.type(erase + first);
    // The form has read its defaults, and waits for keys.
    ASSERT_TRUE(terminal.shows(2, first));
    // ANOTHER replaces the default that the form had read and cleared. If the program took the
    // typed name for that old default and so did not store it, ANOTHER would remain.
    rig::sql(site,
             meanwhile + "UPDATE system_default SET value = 'ANOTHER' WHERE key = '" + key + "';");
    terminal.type(rest);
    EXPECT_EQ(terminal.exit_code(), 0);
    EXPECT_EQ(rig::sql(site, "SELECT value FROM system_default WHERE key = '" + key + "';"),
              chosen + "\n");
  }
}

TEST_F(StoredDefaults, AWaitForAnotherProgramIsShownUntilItEndsOrEscapeStopsIt) {
  const std::string waiting = "Another program is changing the design. Waiting";
  // Held by pointer, so that the lock can be released below while the second program is still
  // waiting for it.
  auto lock = std::make_unique<rig::DesignLock>(site);
  {
    rig::Terminal terminal(site, q41);
    ASSERT_TRUE(terminal.shows(22, waiting));
    terminal.type(escape);
    ASSERT_TRUE(terminal.shows("Database code :             70"));
    terminal.type(enter);
    EXPECT_EQ(terminal.exit_code(), 1);
  }
  rig::Terminal terminal(site, q41);
  ASSERT_TRUE(terminal.shows(22, waiting));
  lock.reset();
  ASSERT_TRUE(terminal.shows(10, "Data store"));
  EXPECT_EQ(terminal.row(22), "");
  terminal.type(escape);
  EXPECT_EQ(terminal.exit_code(), 0);
}

TEST_F(StoredDefaults, AMissingDesignIsFatal) {
  site.remove("DESIGN.DB");
  // No keys are given, yet the run must end with 1, as after the wait that Escape stopped, and its
  // log must show both codes.
  const rig::Outcome outcome = site.run(q41);
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_THAT(outcome.log,
              ContainsRegex("CALDERWAY FATAL ERROR.*Error code    : +25\nDatabase code : +60\n"));
}

}  // namespace
