/*
 * Runs the VOM program on a pick request in shared memory and checks what it writes back when the
 * design cannot be listed. The test damages the request's bytes first, so that an unwanted change
 * to them would show.
 */
#include "rig/design.h"
#include "rig/rig.h"
#include "support/library.h"

namespace {

using namespace std::string_literals;
using support::PickKind;

struct PickProgram : testing::Test {
  PickProgram() {
    rig::new_design(site, "INSERT INTO lds_diagram VALUES (1, 'SHOP');");
    library.start("C:\\PROGRAMS");
    list.GI_SETWINDOW({.bottom = 20, .left = 24, .top = 9, .right = 55});
  }

  std::string request() { return machine.blocks().read(list.address(), 786); }

  /// Runs VOM on the request as it now stands, with a key for whatever it asks.
  void run_vom() {
    // The key is typed ahead because nobody is there to answer a message; the flush below drops it
    // if it was not used.
    machine.type(" ");
    ASSERT_TRUE(library.programs.EX_RUN("C:\\PROGRAMS\\VOM.EXE",
                                        support::pick_command_tail(list.address())));
    library.forms.FM_FLUSHKEYS();
  }

  rig::Installation site;
  rig::LocalMachine machine{site};
  support::Library library{machine, support::calderway};
  support::PickList list = library.picks.GI_NEW();
};

TEST_F(PickProgram, ADesignThatCannotBeListedLeavesTheCallersBytesAlone) {
  for (const std::string_view set : {"NOSUCH", "LDSDIAGS"}) {
    list.GI_SETSOURCE(PickKind::database_set, set);
    list.GI_ADDCOLUMN({"LDNAME", 1, 1, 30, true});
    std::string damaged = request();
    // The s suffix keeps the zero byte, at which a plain literal would end.
    damaged.replace(60, 3, "\x09\0\x63"s);  // nine columns, the first 99 characters long
    damaged.replace(362, 2, "\xFF\xFF");    // a negative count of texts
    machine.blocks().write(list.address(), damaged);
    std::optional<rig::DesignLock> lock;
    // NOSUCH fails by its name, LDSDIAGS because the design is locked. The lock goes at the end of
    // each round.
    if (set == "LDSDIAGS") lock.emplace(site);

    run_vom();
    // The first 616 bytes must come back as they were, damage included; the answer is the escape
    // key at offset 784.
    EXPECT_EQ(request().substr(0, 616), damaged.substr(0, 616)) << set;
    EXPECT_EQ(request().at(784), '\x1b') << set;
  }
}

}  // namespace
