/*
 * Runs the DML calls against a small design file and checks their statuses, the record they leave
 * current and the rows that reach SQLite. The fixture builds the design and attaches to it; its
 * helpers move through sets and turn items into strings. Position is state kept in the database
 * object: a call starts from the current record, a set's owner or member, or a saved slot, so the
 * order of calls in a test matters. Later tests bring in a second writer or a held lock to check
 * waiting, rereading and failure.
 */
#include "database/database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "rig/design.h"
#include "rig/rig.h"

namespace {

using database::Record;
using database::RecordType;
using database::Slot;
using database::Status;
using testing::ElementsAre;
using namespace std::chrono_literals;
using enum database::Item;
using enum database::Set;

// A search that finds nothing answers none. Trouble has statuses of its own, so a test that
// expects none also rejects a busy or missing database.
constexpr Status done = Status::done;
constexpr Status none = Status::none;
constexpr Slot slot{1};

// Ids, references and names each give another order.
const std::string design = R"(
  INSERT INTO lds_diagram VALUES (1, 'SHOP'), (2, 'EMPTY'), (3, 'DEPOT');
  INSERT INTO entity (id, lds_id, ref, name) VALUES
    (1, 1, 100, 'PEAR'), (2, 1, 9, 'apple'), (3, 1, 20, 'FIG'), (4, 3, 5, 'CRATE');
  INSERT INTO relationship (id, lds_id, ref, name, master_id, detail_id) VALUES
    (1, 1, 1, 'Z_FIRST', 1, 3), (2, 1, 2, 'A_SECOND', 1, 1);
  INSERT INTO dfd_set VALUES (1, 'FLOWS');
  INSERT INTO data_store VALUES (1, 1, 'D1', 'ONE', 'D'), (2, 1, 'D2', 'TWO', ''), (3, 1, 'D3', 'BARE', '');
  INSERT INTO store_entity VALUES (1, 3), (2, 3), (1, 1), (2, 4);
  INSERT INTO data_item (id, ref, length, format, picture) VALUES
    (1, 7, 12, 'DATE', 'DD.MM.YY'), (2, 8, -5, 'NUMBER', '99');
  INSERT INTO data_item_name VALUES (1, 1, 'BORN'), (2, 2, 'AGE'), (3, 1, 'PICKED');
  INSERT INTO entity_item (entity_id, name_id, usage, key_flag) VALUES
    (1, 1, 'When', 'Y'), (3, 2, 'Of the fig', 'N'), (1, 3, 'Harvest', 'N'), (1, 2, 'How old', 'N');
)";

class Dml : public testing::Test {
 protected:
  void SetUp() override {
    // The design must exist before the attach, which answers no_database for a missing file and
    // creates nothing.
    rig::new_design(site, design);
    ASSERT_EQ(dml.DML_ATTACH(), done);
  }

  // Reads from the current record, whichever set it was found through. A failed read comes back as
  // text such as "status 60", so it shows in the caller's comparison instead of passing for an
  // empty item.
  std::string get(database::Item item) {
    const auto reading = dml.DML_GET_ITEM(item);
    return reading.status == done ? reading.value
                                  : "status " + std::to_string(number(reading.status));
  }

  // Starts at the first member of the set's present owner and leaves the last one found as the
  // current record. The loop ends at whatever is not done, so the check for none tells a full walk
  // from one cut short by an error.
  std::vector<std::string> walk(database::Set set, database::Item item) {
    std::vector<std::string> values;
    Status status = dml.DML_FIND_FIRST(set);
    for (; status == done; status = dml.DML_FIND_NEXT(set)) values.push_back(get(item));
    EXPECT_EQ(status, none);
    return values;
  }

  // Keys have the form in which items read: a reference is five characters wide, so 20 is "   20".
  // A failed ASSERT leaves this helper, not the test that called it.
  void find(database::Set set, std::string_view key) {
    ASSERT_EQ(dml.DML_FIND_KEY(set, key), done) << key;
  }

  // DSTORES gets its owner from FLOWS before a key is sought in it. The last step makes the chosen
  // store the owner of DSENXRF; none is accepted because D3 starts without entities and still has
  // to become the owner.
  void choose_store(std::string_view reference) {
    find(DFDSETS, "FLOWS");
    ASSERT_EQ(dml.DML_FIND_FIRST_OF_CURRENT(DSTORES), done);
    find(DSTORES, reference);
    ASSERT_THAT(dml.DML_FIND_FIRST_OF_CURRENT(DSENXRF), testing::AnyOf(done, none));
  }

  /// What another program does while this one waits for a key.
  std::string meanwhile(const std::string& statements) {
    machine.keyboard().wait_for_acknowledgement();
    return rig::sql(site, statements);
  }

  // The machine is built from the site and the database from the machine, so these three must stay
  // in this order.
  rig::Installation site;
  rig::LocalMachine machine{site};
  database::Database dml{machine};
};

TEST_F(Dml, SetsKeepTheirOwnOrder) {
  // References sort as numbers, 9 before 20 before 100. ENTREFS runs across diagrams, so CRATE's 5
  // from DEPOT comes first.
  EXPECT_THAT(walk(ENTREFS, ENREF), ElementsAre("    5", "    9", "   20", "  100"));
  // The walk above ended on PEAR, so ENTITIES now belongs to SHOP. Names sort by character code,
  // which puts lower-case apple after PEAR.
  EXPECT_THAT(walk(ENTITIES, ENNAME), ElementsAre("FIG", "PEAR", "apple"));
  find(ENTREFS, "  100");
  ASSERT_EQ(dml.DML_FIND_FIRST_OF_CURRENT(RELFROM), done);
  EXPECT_THAT(walk(RELFROM, RENAME), ElementsAre("Z_FIRST", "A_SECOND"));
  choose_store("D1");
  EXPECT_THAT(walk(DSENXRF, ENNAME), ElementsAre("FIG", "PEAR"));

  ASSERT_EQ(dml.DML_FIND_LAST(ENTITIES), done);
  EXPECT_EQ(get(ENNAME), "apple");
  // Positions count from zero: in FIG, PEAR, apple, two members precede apple, number 1 is PEAR
  // and number 3 is past the end.
  EXPECT_EQ(dml.DML_COUNT_PRECEDING(ENTITIES).value, 2);
  ASSERT_EQ(dml.DML_FIND_NTH(ENTITIES, 1), done);
  EXPECT_EQ(get(ENNAME), "PEAR");
  EXPECT_EQ(dml.DML_FIND_NTH(ENTITIES, 3), none);
}

TEST_F(Dml, AFoundRecordBecomesTheMemberOfAllItsSets) {
  find(ENTREFS, "   20");
  // FIG was found by reference, yet the step goes on by name, because the find also made FIG the
  // member of ENTITIES.
  ASSERT_EQ(dml.DML_FIND_NEXT(ENTITIES), done);
  EXPECT_EQ(get(ENNAME), "PEAR");
  EXPECT_EQ(dml.DML_GET_MEMBER_ITEM(ENREF, ENTREFS).value, "  100");

  // Finding an owner does not make it the owner of its sets, nor does a miss move anything.
  find(LDSDIAGS, "DEPOT");
  // CRATE does belong to DEPOT, but ENTITIES is still owned by SHOP, which has no CRATE.
  EXPECT_EQ(dml.DML_FIND_KEY(ENTITIES, "CRATE"), none);
  EXPECT_EQ(get(LDNAME), "DEPOT");
  EXPECT_EQ(dml.DML_GET_OWNER_ITEM(LDNAME, ENTITIES).value, "SHOP");
  EXPECT_EQ(dml.DML_GET_MEMBER_ITEM(ENNAME, ENTITIES).value, "PEAR");

  // Takes the member of LDSDIAGS, DEPOT, as the new owner of ENTITIES.
  ASSERT_EQ(dml.DML_FIND_FIRST_OF_MEMBER(ENTITIES, LDSDIAGS), done);
  EXPECT_EQ(get(ENNAME), "CRATE");
  EXPECT_EQ(dml.DML_FIND_NEXT(ENTITIES), none);
  // Running past the end leaves the position alone, so asking again gives the same answer and does
  // not wrap to the start.
  EXPECT_EQ(dml.DML_FIND_NEXT(ENTITIES), none);
}

TEST_F(Dml, AnOwnerWithoutMembersIsStillTheOwner) {
  // Puts ENTITIES in SHOP with apple as its member. If EMPTY did not take over as owner below, the
  // search for apple would succeed.
  find(ENTREFS, "    9");
  find(LDSDIAGS, "EMPTY");
  EXPECT_EQ(dml.DML_FIND_FIRST_OF_CURRENT(ENTITIES), none);
  const auto count = dml.DML_COUNT_MEMBERS(ENTITIES);
  EXPECT_EQ(count.status, done);
  EXPECT_EQ(count.value, 0);
  EXPECT_EQ(dml.DML_FIND_KEY(ENTITIES, "apple"), none);
  EXPECT_EQ(dml.DML_FIND_LAST(ENTITIES), none);
  EXPECT_EQ(get(LDNAME), "EMPTY");
}

TEST_F(Dml, OwnersAndSavedPositions) {
  // Relationship 1 has master 1 and detail 3, so RELFROM leads to PEAR and RELTO to FIG. The slot
  // keeps it while the current record moves on.
  find(RELREFS, "    1");
  ASSERT_EQ(dml.DML_SAVE(slot), done);
  ASSERT_EQ(dml.DML_FIND_OWNER(RELTO), done);
  EXPECT_EQ(get(ENNAME), "FIG");
  EXPECT_EQ(dml.DML_COMPARE_SAVED(slot), none);

  find(RELREFS, "    2");
  ASSERT_EQ(dml.DML_FIND_OWNER_OF_SAVED(RELFROM, slot), done);
  EXPECT_EQ(get(ENNAME), "PEAR");
  EXPECT_EQ(dml.DML_COMPARE_SAVED(slot), none) << "the same id in another table";
  // Both relationships have PEAR as master, so the owner alone does not show which record was
  // used. The member of the set does: it is the saved one.
  EXPECT_EQ(dml.DML_GET_MEMBER_ITEM(RENAME, RELFROM).value, "Z_FIRST");
  EXPECT_EQ(dml.DML_GET_OWNER_RECORD(RELFROM).value[ENREF], "  100");

  // Also moves RELREFS back to the saved relationship 1, so the next is number 2 and not the end
  // of the set.
  ASSERT_EQ(dml.DML_FIND_OWNER_OF_SAVED(RELREFS, slot), done);
  ASSERT_EQ(dml.DML_FIND_NEXT(RELREFS), done);
  EXPECT_EQ(get(RENAME), "A_SECOND");
  ASSERT_EQ(dml.DML_FIND_OWNER_OF_MEMBER(RELNAMES, RELREFS), done);
  EXPECT_EQ(get(LDNAME), "SHOP");
  ASSERT_EQ(dml.DML_RESTORE(slot), done);
  EXPECT_EQ(dml.DML_COMPARE_SAVED(slot), done);
}

TEST_F(Dml, MisuseIsAStatus) {
  // Right after the attach there is no current record, no owner for ENTITIES and nothing in the
  // slot.
  EXPECT_EQ(dml.DML_GET_RECORD().status, Status::no_currency);
  EXPECT_EQ(dml.DML_FIND_FIRST(ENTITIES), Status::no_currency);
  EXPECT_EQ(dml.DML_RESTORE(slot), Status::no_currency);
  find(LDSDIAGS, "SHOP");
  EXPECT_EQ(dml.DML_GET_ITEM(ENNAME).status, Status::wrong_record_type);
  // SHOP is a diagram: it cannot own FLOWS, and in ENTITIES it is an owner, not a member.
  EXPECT_EQ(dml.DML_FIND_FIRST_OF_CURRENT(FLOWS), Status::wrong_record_type);
  EXPECT_EQ(dml.DML_FIND_OWNER(ENTITIES), Status::wrong_record_type);
  EXPECT_EQ(dml.DML_DELETE(), Status::change_refused);
  EXPECT_EQ(dml.DML_ATTACH(256), Status::bad_interrupt);
  EXPECT_EQ(dml.DML_FINISH(), done);
  EXPECT_EQ(dml.DML_FIND_FIRST(LDSDIAGS), Status::no_database);
}

TEST_F(Dml, TheCrossReferenceKeepsItsStore) {
  choose_store("D2");
  EXPECT_EQ(dml.DML_GET_OWNER_TYPE(DSENXRF).value, "DATASTOR");
  find(ENTREFS, "  100");  // only in the other store
  // An entity may be in several stores, so finding PEAR by reference does not tell which store is
  // meant. DSENXRF stays on D2 and its first member, FIG.
  EXPECT_EQ(dml.DML_GET_MEMBER_ITEM(ENNAME, DSENXRF).value, "FIG");
  EXPECT_EQ(dml.DML_SELECT_MEMBER(DSENXRF), Status::not_member);
  EXPECT_EQ(dml.DML_CONNECT(DSENXRF), done);
  EXPECT_EQ(dml.DML_CONNECT(DSENXRF), Status::already_member);

  find(ENTREFS, "   20");  // in both
  EXPECT_EQ(dml.DML_SELECT_MEMBER(DSENXRF), done);
  // Takes away the pair (2, 3) and leaves (1, 3), as the table at the end shows. A second try
  // finds no pair and answers none.
  EXPECT_EQ(dml.DML_DISCONNECT(DSENXRF), done);
  EXPECT_EQ(dml.DML_DISCONNECT(DSENXRF), none);
  EXPECT_THAT(walk(DSENXRF, ENNAME), ElementsAre("CRATE", "PEAR"));

  choose_store("D3");
  find(ENTREFS, "    9");
  EXPECT_EQ(dml.DML_CONNECT(DSENXRF), done);
  EXPECT_EQ(rig::sql(site, "SELECT * FROM store_entity ORDER BY rowid;"),
            "1|3\n1|1\n2|4\n2|1\n3|2\n");
}

TEST_F(Dml, ChangesAreCommittedAsTheyAreMade) {
  // The quote would end the string if the value were pasted into the SQL. Byte 0x82 is é in code
  // page 437 and lands in the file as UTF-8.
  const std::string hostile = "'); DROP TABLE entity; -- \x82";
  Record stored(RecordType::SYSPARAM);
  // The key is cut to five characters, "ADENT". Storing the same record again meets that row and
  // is refused.
  stored.put(SYSKEY, "ADENTXX");
  stored.put(SYSVAL, hostile);
  ASSERT_EQ(dml.DML_STORE(stored), done);
  EXPECT_EQ(get(SYSVAL), hostile);
  // This reads the file apart from dml and before any finish, so a row seen here has been
  // committed.
  EXPECT_EQ(rig::sql(site, "SELECT * FROM system_default;"), "ADENT|'); DROP TABLE entity; -- é\n");
  EXPECT_EQ(dml.DML_STORE(stored), Status::change_refused);

  // Seventy characters are cut to 65, and the status is still done.
  ASSERT_EQ(dml.DML_PUT_ITEM(SYSVAL, std::string(70, 'x')), done);
  EXPECT_EQ(get(SYSVAL), std::string(65, 'x'));
  ASSERT_EQ(dml.DML_DELETE(), done);
  EXPECT_EQ(rig::sql(site, "SELECT * FROM system_default;"), "");

  find(LDSDIAGS, "EMPTY");
  // None is expected, but the call makes EMPTY the owner of ENTITIES. The stored entity takes its
  // diagram, id 2, from there.
  ASSERT_EQ(dml.DML_FIND_FIRST_OF_CURRENT(ENTITIES), none);
  Record entity(RecordType::Entity);
  entity.put(ENREF, "77");
  entity.put(ENNAME, "NEW");
  ASSERT_EQ(dml.DML_STORE(entity), done);
  EXPECT_EQ(rig::sql(site, "SELECT lds_id, name FROM entity WHERE ref = 77;"), "2|NEW\n");
}

TEST_F(Dml, TextsArriveInTheCodePage) {
  meanwhile("UPDATE data_store SET name = 'Café' || char(27) || '€', type = NULL WHERE id = 1;");
  choose_store("D2");
  // The key is matched against the converted text: é is 0x82, while the escape character and the
  // euro sign each become a question mark.
  find(DASNAMES, "Caf\x82??");
  const Record store = dml.DML_GET_RECORD().value;
  EXPECT_EQ(store[DATASREF], "D1");
  EXPECT_EQ(store[DASNAME], "Caf\x82??");
  EXPECT_EQ(store[DASTYPE], " ");
}

TEST_F(Dml, AWalkGoesOnAfterAWaitInWhichOthersWrite) {
  find(ENTREFS, "   20");
  ASSERT_EQ(dml.DML_FIND_FIRST(ENTITIES), done);
  meanwhile("INSERT INTO entity (lds_id, ref, name) VALUES (1, 1, 'GRAPE'), (1, 2, 'DATE');");
  // The step from FIG goes by the rows as they are now: DATE sorts before FIG and is passed by,
  // GRAPE lies between FIG and PEAR.
  ASSERT_EQ(dml.DML_FIND_NEXT(ENTITIES), done);
  EXPECT_EQ(get(ENNAME), "GRAPE");
  ASSERT_EQ(dml.DML_SAVE(slot), done);

  // SQLite does not enforce foreign keys by default, so relationship 1 and the store pairs still
  // point at the lost FIG.
  meanwhile("DELETE FROM entity WHERE name IN ('GRAPE', 'FIG');");
  // GRAPE was both the walk's position and the saved record. With its row gone there is no place
  // to go on from, which must not look like the end of the set.
  EXPECT_EQ(dml.DML_FIND_NEXT(ENTITIES), Status::record_missing);
  EXPECT_EQ(dml.DML_FIND_FIRST_OF_SAVED(EDIORDER, slot), Status::record_missing);
  find(RELREFS, "    1");
  EXPECT_EQ(dml.DML_FIND_OWNER(RELTO), Status::record_missing);
  find(DFDSETS, "FLOWS");
  ASSERT_EQ(dml.DML_FIND_FIRST_OF_CURRENT(DSTORES), done);
  EXPECT_EQ(dml.DML_FIND_FIRST_OF_CURRENT(DSENXRF), Status::record_missing);
}

// A walk brings its members' owners along, and the items that it was asked for before; what it
// was not asked for yet, and what it brought before a wait, must read as the design has it.
TEST_F(Dml, AWalkReadsItsMembersAndTheirOwnersAsTheyAre) {
  // Each of a few ways to read the items of PEAR asks for more than the one before.
  enum class Read { keys, items, records };
  const auto items_of_pear = [&](Read read) {
    std::vector<std::string> lines;
    find(ENTREFS, "  100");
    Status status = dml.DML_FIND_FIRST_OF_CURRENT(EDIORDER);
    for (; status == done; status = dml.DML_FIND_NEXT(EDIORDER)) {
      // A pass of keys does not read the usage, so a later pass of items wants something that the
      // earlier walks had no call for.
      std::string line = read == Read::records ? dml.DML_GET_RECORD().value[EIUSAGE]
                         : read == Read::items ? get(EIUSAGE)
                                               : get(EIKEY);
      // Each FIND_OWNER climbs from the current record: entity item to name, then name to data
      // item. The walk is not disturbed, since FIND_NEXT goes on from the member of EDIORDER.
      EXPECT_EQ(dml.DML_FIND_OWNER(EDISYN), done);
      line += "|" + get(DSNAME);
      EXPECT_EQ(dml.DML_FIND_OWNER(DSLINKS), done);
      if (read == Read::items) line += "|" + get(DILENGTH);
      if (read == Read::records) {
        const Record item = dml.DML_GET_RECORD().value;
        line += "|" + item[DIREF] + "|" + item[DILENGTH] + "|" + item[DIPICT];
      }
      line += "|" + get(DIFORMAT);
      EXPECT_EQ(dml.DML_FIND_OWNER_OF_MEMBER(EDIORDER, EDIORDER), done);
      lines.push_back(line + "|" + get(ENNAME));
    }
    EXPECT_EQ(status, none);
    return lines;
  };
  const auto keys = ElementsAre("Y|BORN|DATE|PEAR", "N|PICKED|DATE|PEAR", "N|AGE|NUMBER|PEAR");
  const auto items = ElementsAre("When|BORN|12|DATE|PEAR", "Harvest|PICKED|12|DATE|PEAR",
                                 "How old|AGE|-5|NUMBER|PEAR");
  const auto records = ElementsAre("When|BORN|    7|12|DD.MM.YY|DATE|PEAR",
                                   "Harvest|PICKED|    7|12|DD.MM.YY|DATE|PEAR",
                                   "How old|AGE|    8|-5|99|NUMBER|PEAR");
  EXPECT_THAT(items_of_pear(Read::keys), keys);
  // After the first pass of keys this repeats it, asks for more, repeats that, asks for still more
  // and returns to the least. The answers must not depend on what earlier passes read.
  for (const Read read : {Read::keys, Read::items, Read::items, Read::records, Read::keys}) {
    EXPECT_THAT(items_of_pear(read), read == Read::keys    ? keys
                                     : read == Read::items ? items
                                                           : records);
  }

  const auto far_ends = [&] {
    std::vector<std::string> names;
    const auto name_of_owner = [&](Status found) {
      names.push_back(found == done ? get(ENNAME) + get(ENREF)
                                    : "status " + std::to_string(number(found)));
    };
    find(ENTREFS, "  100");
    Status status = dml.DML_FIND_FIRST_OF_CURRENT(RELFROM);
    for (; status == done; status = dml.DML_FIND_NEXT(RELFROM)) {
      name_of_owner(dml.DML_FIND_OWNER(RELTO));
      // Two names in the list mean that the rename is done. On the first relationship the owner is
      // read before and after the wait, FIG and then FIGS; the second leads from PEAR to itself.
      if (names.size() > 1) continue;
      meanwhile("UPDATE entity SET name = name || 'S' WHERE id = 3;");
      name_of_owner(dml.DML_FIND_OWNER_OF_MEMBER(RELTO, RELFROM));
    }
    EXPECT_EQ(status, none);
    return names;
  };
  EXPECT_THAT(far_ends(), ElementsAre("FIG   20", "FIGS   20", "PEAR  100"));
  EXPECT_THAT(far_ends(), ElementsAre("FIGS   20", "FIGSS   20", "PEAR  100"));
  meanwhile("DELETE FROM entity WHERE id = 3;");
  const std::string missing = "status " + std::to_string(number(Status::record_missing));
  // The rename now matches no row. Both reads report the missing record, and the walk still
  // reaches the second relationship.
  EXPECT_THAT(far_ends(), ElementsAre(missing, missing, "PEAR  100"));
}

// Another program gets its change in soon, however the calls of a long reading come: many in a
// moment, or one in a while.
TEST_F(Dml, ALongReadingLetsAWriterIn) {
  find(ENTREFS, "   20");
  std::atomic<bool> written = false;
  std::thread writer([&] {
    std::this_thread::sleep_for(300ms);
    const rig::Outcome outcome =
        site.run({"sqlite3", "-init", "/dev/null", "-cmd", ".timeout 600", "DESIGN.DB",
                  "UPDATE lds_diagram SET name = 'SHOPS' WHERE id = 1;"});
    EXPECT_EQ(outcome.exit_code, 0) << outcome.log;
    written = true;
  });
  for (const auto start = std::chrono::steady_clock::now();
       !written && std::chrono::steady_clock::now() - start < 5s;) {
    for (int call = 0; call < 200; ++call) ASSERT_EQ(dml.DML_FIND_FIRST(ENTITIES), done);
    // Sixty calls 20 ms apart take at least 1.2 s, twice the 600 ms that the writer waits. A lock
    // kept from call to call would make the writer fail.
    for (int call = 0; call < 60 && !written; ++call) {
      std::this_thread::sleep_for(20ms);
      ASSERT_EQ(dml.DML_FIND_FIRST(ENTITIES), done);
    }
  }
  writer.join();
  EXPECT_EQ(dml.DML_GET_OWNER_ITEM(LDNAME, ENTITIES).value, "SHOPS");
}

TEST_F(Dml, StorageTroubleIsNeverNotFound) {
  {
    // The lock ends with this block, and the search after it must succeed: being busy once does
    // not stick.
    const rig::DesignLock lock(site);
    // The operation waits a while for the lock, and then gives up.
    const auto status = rig::answer_within(
        10s, [&] { return std::to_string(number(dml.DML_FIND_KEY(LDSDIAGS, "SHOP"))); });
    EXPECT_EQ(status.value_or("no answer"), std::to_string(number(Status::busy)));
  }
  find(LDSDIAGS, "SHOP");
  machine.keyboard().wait_for_acknowledgement();
  // Short of one byte, the file is damaged. An answer of none would pass this off as a key that is
  // not there.
  std::filesystem::resize_file(site.path("DESIGN.DB"), site.read("DESIGN.DB").size() - 1);
  EXPECT_EQ(dml.DML_FIND_KEY(V0300, "ADLDS"), Status::no_database);
}

// A long wait lets each try wait for the lock a moment only. However it ends, an exception
// included, the next operation waits as long as ever before it is busy.
TEST_F(Dml, AfterALongWaitEachTryWaitsAsLongAsEver) {
  struct Stopped {};
  dml.on_long_wait({.show = [] { throw Stopped{}; }});
  const rig::DesignLock lock(site);
  const auto waits = rig::answer_within(20s, [&] {
    std::string answer;
    // The second round counts most: had the first exception left the shortened lock wait in place,
    // this one would end early and read "short".
    for (int wait = 0; wait < 2; ++wait) {
      const auto started = std::chrono::steady_clock::now();
      try {
        static_cast<void>(dml.DML_FIND_KEY(LDSDIAGS, "SHOP"));
        answer += "not stopped ";
      } catch (const Stopped&) {
        answer += std::chrono::steady_clock::now() - started < 2s ? "short " : "whole ";
      }
    }
    return answer;
  });
  EXPECT_EQ(waits.value_or("no answer"), "whole whole ");
}

TEST_F(Dml, OfTwoProgramsThatConnectARecordAtOnceTheSecondFindsItConnected) {
  // The other program holds the write lock with the pair (2, 1) not yet committed. SQLite lets
  // others read meanwhile, so the searches below succeed on the old rows.
  rig::Terminal other(site, {"sqlite3", "DESIGN.DB"});
  other.type(".timeout 5000\rBEGIN IMMEDIATE; INSERT INTO store_entity VALUES (2, 1);\r");
  // The word is split so that the command as typed does not contain it; it appears once the
  // statement has run.
  other.type("SELECT 'connec' || 'ted';\r");
  ASSERT_TRUE(other.shows("connected"));
  choose_store("D2");
  find(LDSDIAGS, "SHOP");
  ASSERT_EQ(dml.DML_FIND_FIRST_OF_CURRENT(ENTITIES), done);
  find(ENTITIES, "PEAR");

  std::thread commit([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.type("COMMIT; SELECT 'comm' || 'itted';\r");
  });
  // The connect waits for the commit and has to look for the pair after that. A check made only
  // before the wait would miss it and go on to insert it again.
  EXPECT_EQ(dml.DML_CONNECT(DSENXRF), Status::already_member);
  commit.join();
  EXPECT_TRUE(other.shows("committed"));
  EXPECT_EQ(rig::sql(site, "SELECT * FROM store_entity WHERE store_id = 2;"), "2|3\n2|4\n2|1\n");
}

/// Another program that changes the design again and again, each time for a while, and leaves it
/// free for a moment only, until it is told to stop.
void keep_changing(const std::filesystem::path& design, const std::atomic<bool>& stop,
                   std::atomic<int>& changes) {
  sqlite3* connection = nullptr;
  ASSERT_EQ(sqlite3_open(design.c_str(), &connection), SQLITE_OK);
  // It tries for the lock every millisecond.
  sqlite3_busy_handler(
      connection,
      [](void*, int tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return tries < 5000 ? 1 : 0;
      },
      nullptr);
  while (!stop) {
    // BEGIN IMMEDIATE takes the write lock at once. Setting the name to itself leaves the rows as
    // they were.
    ASSERT_EQ(
        sqlite3_exec(connection, "BEGIN IMMEDIATE; UPDATE entity SET name = name WHERE id = 4",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The lock is held for 30 ms and free for about 1 ms, so a rival that tries at long intervals
    // can miss gap after gap.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    ++changes;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  sqlite3_close(connection);
}

TEST_F(Dml, AChangeTakesItsTurnWhileAnotherProgramChangesTheDesignAgainAndAgain) {
  std::atomic<bool> stop = false;
  std::atomic<int> changes = 0;
  // A thread copies its arguments; the reference wrappers let both sides share stop and changes.
  std::thread other(keep_changing, site.path("DESIGN.DB"), std::cref(stop), std::ref(changes));
  EXPECT_TRUE(rig::eventually([&] { return changes > 0; }));
  find(LDSDIAGS, "DEPOT");
  // Each change, like a program's, comes a while after the last one.
  for (int change = 0; change < 8; ++change) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(dml.DML_PUT_ITEM(LDNAME, "DEPOT" + std::to_string(change)), done) << change;
  }
  // The other thread loops until this is set, so it must come before the join.
  stop = true;
  other.join();
  EXPECT_EQ(rig::sql(site, "SELECT name FROM lds_diagram WHERE id = 3;"), "DEPOT7\n");
}

TEST_F(Dml, AJournalThatIsNoFileIsAFailureAtOnce) {
  ASSERT_EQ(mkfifo(site.path("DESIGN.DB-journal").c_str(), 0600), 0);
  // Whatever opens the journal waits for a writer to open it too.
  const std::optional<std::string> statuses = rig::answer_within(5s, [&] {
    const auto started = std::chrono::steady_clock::now();
    std::string answer;
    // A braced list is evaluated from left to right, so the calls run in this order, with the
    // finish before the new attach.
    for (const Status status : {dml.DML_FIND_KEY(LDSDIAGS, "SHOP"), dml.DML_PUT_ITEM(SYSVAL, "X"),
                                dml.DML_FINISH(), dml.DML_ATTACH()}) {
      answer += std::to_string(number(status)) + " ";
    }
    return answer + (std::chrono::steady_clock::now() - started < 1s ? "at once" : "late");
  });
  EXPECT_EQ(statuses.value_or("no answer"), "72 3 0 60 at once");
}

TEST_F(Dml, AttachRefusesWhatIsNoDesignAndLeavesItAlone) {
  ASSERT_EQ(dml.DML_FINISH(), done);
  const std::string sound = site.read("DESIGN.DB");
  rig::sql(site, "DROP TABLE store_entity;");
  const std::string incomplete = site.read("DESIGN.DB");
  // These are an empty file, junk, a design without one table, and a sound design that is cut or
  // has bytes added.
  for (const std::string& bytes :
       {std::string(), std::string(8192, 'x'), incomplete, sound.substr(0, sound.size() - 100),
        sound + "tail", sound.substr(0, sound.size() - 4096)}) {
    site.write("DESIGN.DB", bytes);
    EXPECT_EQ(dml.DML_ATTACH(), Status::no_database) << bytes.size();
    // Comparing inside EXPECT_TRUE keeps a failure from printing whole files.
    EXPECT_TRUE(site.read("DESIGN.DB") == bytes) << bytes.size();
  }
  site.remove("DESIGN.DB");
  EXPECT_EQ(dml.DML_ATTACH(), Status::no_database);
  // A plain SQLite open creates a missing file; the attach must not.
  EXPECT_FALSE(site.exists("DESIGN.DB"));
  site.write("design.db", sound);
  EXPECT_EQ(dml.DML_ATTACH(), done);
}

TEST_F(Dml, TheSchemaRefusesWhatTheReportsCouldNotPrint) {
  // The rules broken are, in turn: a reference above 99999, a fraction, a reference used in
  // another diagram, a name used twice in one diagram, a diagram that does not exist, a name of 32
  // characters, a description with two subjects and a group of 16.
  for (const std::string statement : {
           "INSERT INTO entity (lds_id, ref, name) VALUES (1, 100000, 'X')",
           "INSERT INTO entity (lds_id, ref, name) VALUES (1, 1.5, 'X')",
           "INSERT INTO entity (lds_id, ref, name) VALUES (3, 100, 'X')",
           "INSERT INTO entity (lds_id, ref, name) VALUES (1, 1, 'PEAR')",
           "INSERT INTO entity (lds_id, ref, name) VALUES (9, 1, 'X')",
           "INSERT INTO lds_diagram (name) VALUES (printf('%32s', 'X'))",
           "INSERT INTO description (entity_id, relationship_id) VALUES (1, 1)",
           "UPDATE relationship SET master_group = 16",
       }) {
    const auto outcome = site.run({"sqlite3", "DESIGN.DB", "PRAGMA foreign_keys = ON", statement});
    EXPECT_NE(outcome.exit_code, 0) << statement;
  }
  // The counterpart that must pass: 99999 is still allowed, and PEAR may stand in a second
  // diagram.
  rig::sql(site, "INSERT INTO entity (lds_id, ref, name) VALUES (3, 99999, 'PEAR');");
}

}  // namespace
