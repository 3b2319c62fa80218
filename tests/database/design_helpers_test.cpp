/*
 * Checks the helpers that programs put on top of the DML calls: status checks that end in a fatal
 * screen, stored defaults and the next free reference. The fixture attaches a design with two data
 * items, and expect_fatal runs an action to its exit and then reads the machine's screen. A fatal
 * error also finishes the database, so calls after one in the same test meet no_database.
 */
#include "rig/design.h"
#include "rig/rig.h"
#include "support/cox000_database.h"
#include "support/library.h"

namespace {

using database::Item;
using database::Set;
using database::Status;

class DesignHelpers : public testing::Test {
 protected:
  void SetUp() override {
    rig::new_design(site, "INSERT INTO data_item (ref) VALUES (9), (2);");
    ASSERT_EQ(design.DML_ATTACH(), Status::done);
  }

  /// The action must end on the fatal-error screen with these three lines.
  void expect_fatal(const std::function<void()>& action, int code, int status,
                    const std::string& description) {
    // The action has to run first, since the screen read below is what it leaves behind.
    EXPECT_EQ(rig::exit_code_of(action), 1);
    std::string screen;
    for (int row = 0; row < host::screen_rows; ++row) screen += machine.row(row) + '\n';
    EXPECT_THAT(screen, testing::ContainsRegex("Error code    : +" + std::to_string(code) +
                                               "\nDatabase code : +" + std::to_string(status) +
                                               "\nDescription   : " + description + "\n"));
  }

  /// What another program does while this one waits for a key.
  std::string meanwhile(const std::string& statements) {
    machine.keyboard().wait_for_acknowledgement();
    return rig::sql(site, statements);
  }

  rig::Installation site;
  // The library needs the machine, and the design needs the machine and the library's forms, so
  // the order of these members matters.
  rig::LocalMachine machine{site};
  support::Library library{machine, support::calderway};
  support::Design design{machine, library.forms};
};

TEST_F(DesignHelpers, AnUnexpectedStatusFinishesTheDatabaseAndTheProgram) {
  // A status in the list is handed back to the caller; require below is given no list and treats
  // none, number 255, as fatal.
  EXPECT_EQ(design.DBCHECK(Status::none, {Status::done, Status::none}), Status::none);
  expect_fatal([&] { design.require(Status::none); }, 5, 255,
               "DBCHECK - Unexpected database status code");
  EXPECT_EQ(design.DML_FIND_FIRST(Set::DIREFS), Status::no_database);
  // The caller's 22 becomes the error code on the screen, and 17 is the number of the status full.
  expect_fatal([&] { design.found(Status::full, 22); }, 22, 17, "DBCHECKX - Database full");
  expect_fatal([&] { design.CO_GETDEFAULT("ADLDS"); }, 17, 60, "CO_GETDEFAULT database error");
  expect_fatal([&] { design.CO_SETDEFAULT("X", "ADLDS"); }, 18, 60, "CO_SETDEFAULT database error");
  expect_fatal([&] { design.CO_NEXTREF(Set::DIREFS, Item::DIREF); }, 9, 60,
               "CO_NEXTREF database error");
}

TEST_F(DesignHelpers, DefaultsAreStoredReplacedAndRemoved) {
  design.CO_SETDEFAULT("", "ADREL");
  design.CO_SETDEFAULT("FIRST", "ADLDS");
  design.CO_SETDEFAULT("OTHER", "ADENT");
  design.CO_SETDEFAULT("SECOND", "ADLDS");
  // An empty value removes the row. For ADREL above there was none to remove, and that is no
  // error.
  design.CO_SETDEFAULT("", "ADENT");
  EXPECT_EQ(design.CO_GETDEFAULT("ADLDS"), "SECOND");
  EXPECT_EQ(design.CO_GETDEFAULT("ADENT"), "");
  EXPECT_EQ(meanwhile("SELECT * FROM system_default;"), "ADLDS|SECOND\n");
}

TEST_F(DesignHelpers, ADefaultLeftAsItWasReadKeepsWhatAnotherProgramStoredMeanwhile) {
  design.CO_SETDEFAULT("SALES", "ADDFD");
  ASSERT_EQ(design.CO_GETDEFAULT("ADDFD"), "SALES");
  EXPECT_EQ(design.CO_GETDEFAULT("ADLDS"), "");
  meanwhile(R"(UPDATE system_default SET value = 'PURCHASING';
               INSERT INTO system_default VALUES ('ADLDS', 'SHOP');)");
  // SALES is what was read, so nothing is written and PURCHASING stays. In the same way the empty
  // value for ADLDS does not remove SHOP.
  design.CO_SETDEFAULT("SALES", "ADDFD");
  design.CO_SETDEFAULT("", "ADLDS");
  EXPECT_EQ(meanwhile("SELECT * FROM system_default ORDER BY 1;"),
            "ADDFD|PURCHASING\nADLDS|SHOP\n");

  // What the program changes is its own, and so is all that it stores after that.
  design.CO_SETDEFAULT("STOCK", "ADDFD");
  meanwhile("DELETE FROM system_default WHERE key = 'ADDFD';");
  // STOCK equals what the program stored last, so the row deleted meanwhile does not come back.
  // For ADLDS, OTHER and then SHOP each differ from the value before and are written.
  design.CO_SETDEFAULT("STOCK", "ADDFD");
  design.CO_SETDEFAULT("OTHER", "ADLDS");
  design.CO_SETDEFAULT("SHOP", "ADLDS");
  EXPECT_EQ(meanwhile("SELECT * FROM system_default ORDER BY 1;"), "ADLDS|SHOP\n");
}

TEST_F(DesignHelpers, DefaultsStoredTogetherShowOnlyAllAtOnce) {
  design.begin_defaults();
  design.CO_SETDEFAULT("SHOP", "ADLDS");
  design.CO_SETDEFAULT("BOOK", "ADENT");
  // Another program reads at once, while this one waits for no key.
  EXPECT_EQ(rig::sql(site, "SELECT count(*) FROM system_default;"), "0\n");
  design.end_defaults();
  EXPECT_EQ(meanwhile("SELECT * FROM system_default ORDER BY 1;"), "ADENT|BOOK\nADLDS|SHOP\n");
}

TEST_F(DesignHelpers, TheNextReferenceFollowsTheHighest) {
  EXPECT_EQ(design.CO_NEXTREF(Set::ENTREFS, Item::ENREF), "    1");
  // The highest reference is 9, though 2 was inserted after it, so the next is 10. An empty set
  // above starts at 1.
  EXPECT_EQ(design.CO_NEXTREF(Set::DIREFS, Item::DIREF), "   10");
  meanwhile("INSERT INTO data_item (ref) VALUES (99999);");
  // One more than 99999 would need six digits, so the helper stops the program instead of
  // returning it.
  expect_fatal([&] { design.CO_NEXTREF(Set::DIREFS, Item::DIREF); }, 10, 0,
               "Reference number overflow");
}

}  // namespace
