/*
 * Drives pick lists through the request they share with the pick program. A PickList keeps 786
 * bytes in a block of the machine's memory; for a pick, VOK gets the address of that block, shows
 * the list in a window and writes the chosen text and the ending key back into it. The tests read
 * and damage those bytes directly, so the offsets in them are the contract between the two
 * programs. Keys are typed before the pick starts, because the pick consumes them while it runs.
 * The windows and the parameter block, which also live in such memory, are checked at the end.
 */
#include "workplace.h"

namespace {

using namespace support;
using namespace rig::key;
using namespace std::string_literals;

// The base Workplace is complete before the member list is made from its library. The dots fill
// rows 2 to 11 with attribute 30, so damage around or under a window shows up.
struct PicksTest : testing::Test, Workplace {
  PicksTest() {
    library.screen.DS_WRITESTRING({2, 0}, 30, std::string(800, '.'));
    list.GI_SETWINDOW({.bottom = 6, .left = 1, .top = 2, .right = 14});
    list.GI_SETSOURCE(PickKind::file_extension, "TST");
  }

  std::string request() { return machine.blocks().read(list.address(), 786); }

  PickList list = library.picks.GI_NEW();
};

TEST_F(PicksTest, RequestHasItsFieldsAtTheirBytes) {
  // Seven columns and five texts are offered, but the request has room for six and four; the
  // surplus is dropped and the counts at 60 and 362 say 6 and 4.
  for (int n = 1; n <= 7; ++n) list.GI_ADDCOLUMN({"ITEM" + std::to_string(n), 2, 47, 31, true});
  for (int n = 1; n <= 5; ++n) list.GI_ADDTEXT({"LONG LABEL", "text" + std::to_string(n), true});
  list.GI_SETSELECTION("preset");
  const std::string bytes = request();
  // The numbers are octal: after two flags come the frame 6, 1, 2, 14 and the attributes 105, 110
  // and 103, which are entries 5, 10 and 3 of the table. Texts carry their length in front.
  EXPECT_EQ(bytes.substr(4, 18), "\1\1\6\0\1\0\2\0\16\0\151\156\147\1\3TST"s);
  EXPECT_EQ(bytes.substr(60, 8), "\6\0\5ITEM1"s);
  // A column takes 50 bytes, so the sixth name is at 62 + 5 * 50.
  EXPECT_EQ(bytes.substr(312, 6), "\5ITEM6");
  EXPECT_EQ(bytes.substr(354, 10), "\2\0\57\0\37\0\1\0\4\0"s);
  // A text takes 54 bytes, so the fourth starts at 364 + 3 * 54. Its label is cut to 8 characters.
  EXPECT_EQ(bytes.substr(526, 16), "\10LONG LAB\0\5text4"s);
  EXPECT_EQ(bytes.substr(578, 7), "\1\0\0\4\0\20\0"s);
  EXPECT_EQ(bytes.substr(616, 7), "\6preset");
  // The far pointer to the window is stored with its offset first and its segment second.
  const host::FarAddress window{host::get_u16(bytes, 2), host::get_u16(bytes, 0)};
  EXPECT_EQ(machine.blocks().read(window, 2), "\xFF\xFF");

  list.GI_SETKEYS({key::f9});
  list.GI_SETSOURCE(PickKind::database_set, "SET");
  // A new source empties the columns, the texts and the selection. Bytes 580 to 615 are as before
  // although GI_SETKEYS ran in between, so keys have to be set after the source, as the later
  // tests do.
  EXPECT_EQ(request().substr(580, 37), bytes.substr(580, 36) + '\0');
  EXPECT_EQ(request().at(60) + request().at(362), 0);
  EXPECT_EQ(pick_command_tail({4660, 16}), "    4660       16");
}

TEST_F(PicksTest, VokMovesScrollsAndAnswers) {
  // The s suffix leaves out the literal's closing zero, which the loop would otherwise take for a
  // ninth name.
  for (const char name : "abcdefgh"s) site.write(name + ".tst"s, "");
  struct Case {
    std::string preset, keys, chosen, top_row;
  };
  // The frame from 2 to 6 shows three names at a time. Down and page down move A to B and then by
  // three to E, with D on top. Near the end the top stops at F, so that the last page stays full.
  // A preset is found in either case, and an unknown one selects the first name.
  const std::vector<Case> cases{
      {"", up + enter, "A", "A"},
      {"", down + down + down + enter, "D", "B"},
      {"", down + page_down + enter, "E", "D"},
      {"", page_down + page_down + page_down + down + enter, "H", "F"},
      {"", end + page_up + up + up + up + enter, "B", "B"},
      {"g", "x" + enter, "G", "E"},
      {"G", home + enter, "A", "A"},
      {"GONE", enter, "A", "A"},
  };
  const auto before = cells();
  const Position cursor = machine.screen().cursor();
  for (const Case& c : cases) {
    list.GI_SETSELECTION(c.preset);
    machine.type(c.keys);
    const Picked picked = list.GI_PICK();
    ASSERT_EQ(picked.key, key::enter);
    EXPECT_EQ(picked.result->text, c.chosen);
    // The window stays open between picks; GI_CLOSE below is what brings the dots back.
    EXPECT_THAT(machine.row(3), testing::StartsWith(".║ " + c.top_row + "          ║."));
    // The answer lies in the request too: the text with its length at 616, the key at 784.
    EXPECT_EQ(request().substr(616, 2) + request().at(784), "\1" + c.chosen + "\r");
  }
  EXPECT_EQ(machine.screen().cursor(), cursor);
  EXPECT_TRUE(machine.screen().cursor_shape().visible());
  list.GI_CLOSE();
  EXPECT_EQ(cells(), before);
}

TEST_F(PicksTest, EndsOnTheRequestsKeysAndNothingChosenIsEsc) {
  // Enter on an empty list has nothing to choose, so the pick reports Esc.
  machine.type(enter);
  EXPECT_EQ(list.GI_PICK().key, key::escape);
  EXPECT_THAT(machine.row(3), testing::HasSubstr("(none)"));

  site.write("ONE.X1", "");
  site.write("TWO.X2", "");
  list.GI_SETSOURCE(PickKind::file_patterns, "*.X2 *.X1");
  list.GI_SETKEYS({key::f9});
  // Enter is not among the keys now and is passed over. The names are sorted together and not
  // pattern by pattern, so down leads from ONE to TWO.
  machine.type(enter + down + f9 + escape);
  const Picked picked = list.GI_PICK();
  EXPECT_EQ(picked.key, key::f9);
  EXPECT_EQ(picked.result.value().text, "TWO.X2");
  EXPECT_FALSE(list.GI_PICK().result);
  EXPECT_FALSE(list.GI_PICK().result) << "the script has ended";

  site.remove(site.programs() / "VOK");
  EXPECT_EQ(list.GI_RUNKEY(key::enter), key::escape);
  // With VOK gone, this script shows that a database source runs VOM. It writes nothing into the
  // request; exit code 0 is enough for Enter to come back.
  site.write_script("VOM", "exit 0");
  list.GI_SETSOURCE(PickKind::database_set, "SET");
  EXPECT_EQ(list.GI_RUNKEY(key::enter), key::enter);
}

TEST_F(PicksTest, BytesThatBelongToOthersSurviveAPick) {
  site.write("ONE.TST", "");
  std::string expected = request();
  // These positions lie in gaps between fields, or behind the end of a shorter text. 640 is inside
  // the selection field, where writing "ONE" must not clear the rest.
  for (const std::size_t unused : {40U, 59U, 103U, 400U, 612U, 640U, 657U, 783U, 785U}) {
    expected.at(unused) = '?';
  }
  machine.blocks().write(list.address(), expected);
  machine.type(enter);
  ASSERT_EQ(list.GI_PICK().key, key::enter);
  expected.replace(616, 4, "\3ONE").at(784) = '\r';
  EXPECT_EQ(request(), expected);

  // Row 25 is below the screen, whose last row is 24.
  list.GI_SETWINDOW({.bottom = 25, .left = 1, .top = 2, .right = 14});
  EXPECT_EQ(list.GI_RUNKEY(key::enter), key::escape) << "nothing was chosen in such a frame";
}

TEST_F(PicksTest, PickProgramWritesNothingBeforeTheResultArea) {
  site.write("ONE.TST", "");
  std::string damaged = request();
  damaged.replace(4, 2, "\7\x80");        // flags that are neither 0 nor 1
  damaged.replace(60, 3, "\x09\0\x63"s);  // nine columns, the first 99 characters long
  damaged.replace(362, 2, "\xFF\xFF");    // a negative count of texts
  // Each text has its flag 52 bytes behind its start.
  damaged.at(364 + 52) = '\5';
  // A frame with room for a list, and one without.
  for (const std::string& frame : {""s, "\1\0\2\0\2\0\1\0"s}) {
    damaged.replace(6, frame.size(), frame);
    machine.blocks().write(list.address(), damaged);
    // Without room for a list the Enter may stay unread, so FM_FLUSHKEYS below drops it before the
    // next round.
    machine.type(enter);
    const auto ended =
        library.programs.EX_RUN("C:\\PROGRAMS\\VOK.EXE", pick_command_tail(list.address()));
    ASSERT_TRUE(ended);
    // The selection at 616 is the first field the program may write; everything in front must keep
    // even its damaged values.
    EXPECT_EQ(request().substr(0, 616), damaged.substr(0, 616)) << frame.size();
    library.forms.FM_FLUSHKEYS();
    list.GI_CLOSE();
  }
}

TEST_F(PicksTest, ListWithoutMemoryDoesNothingAndKeepsNone) {
  host::FarAddress last;
  while (const auto block = machine.blocks().allocate(1)) last = *block;
  machine.blocks().release(last);
  PickList starved = library.picks.GI_NEW();
  starved.GI_SETSOURCE(PickKind::file_extension, "TST");
  EXPECT_EQ(starved.GI_PICK().key, key::escape);
  starved.GI_CLOSE();
  list.GI_FREE();
  for (int n = 0; n < 3; ++n) EXPECT_TRUE(machine.blocks().allocate(1));
}

TEST_F(PicksTest, WindowKeepsTextInsideItsFrameAndTheScreenInItsRecord) {
  Windows& windows = library.windows;
  const auto before = cells();
  host::FarAddress window = windows.DW_NEW();
  windows.DW_OPEN(window, {.bottom = 5, .left = 0, .top = 2, .right = 11}, 7);
  // Positions count from the window's corner, so row 2 is screen row 4. Ten of the 15 characters
  // fit, and the last place shows the arrow for the rest. Row 3 would be the frame itself, and the
  // text for it is dropped.
  windows.DW_WRITE(window, {2, 1}, 7, "123456789012345");
  windows.DW_SCROLL(window, Scroll::up, 7);
  windows.DW_WRITE(window, {2, 1}, 7, "1234567890");
  windows.DW_WRITE(window, {3, 1}, 7, "frame");
  int row = 2;
  for (const char* const text :
       {"╔══════════╗.", "║123456789►║.", "║1234567890║.", "╚══════════╝."}) {
    EXPECT_THAT(machine.row(row++), testing::StartsWith(text));
  }
  const std::string record = machine.blocks().read(window, 4008);
  EXPECT_EQ(record.substr(0, 8), "\5\0\0\0\2\0\13\0"s);
  // Behind the 8 bytes of the frame the record holds the covered screen, two bytes a cell. Row 5,
  // column 11 had a dot with attribute 30, octal 36.
  EXPECT_EQ(record.substr(8 + 2 * (80 * 5 + 11), 2), ".\36");
  windows.DW_CLOSE(window);
  // Clearing a closed window must leave the restored screen alone.
  windows.DW_CLEAR(window, 7);
  EXPECT_EQ(cells(), before);
  windows.DW_FREE(window);
  EXPECT_EQ(windows.DW_GETRECT(window), (Frame{-1, -1, -1, -1}));
}

TEST(Vok, StartedByHandSaysWhatItIsFor) {
  const rig::Installation site;
  // 8192 is hexadecimal 2000, a well-formed address, but no caller has put a request there.
  for (const rig::Command& command : {rig::Command{"VOK"}, {"VOK", "8192", "0"}}) {
    const auto outcome = site.run(command);
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_THAT(outcome.log, testing::HasSubstr("pick lists"));
  }
}

TEST(ParameterBlockTest, SlotsLieInTheCallersBlock) {
  Workplace place;
  const host::FarAddress block = place.machine.blocks().allocate(0x40 + 410).value();
  ASSERT_EQ(ParameterBlock::address_word(block), "@2000:0000");
  ParameterBlock& answers = place.library.answers;
  // The characters around the digits do not matter. 1FFF:0050 is the same place as 2000:0040, so
  // the slots start 0x40 bytes into the block.
  answers.MN_ATTACH("x1fFFy0050");
  answers.MN_PUTSLOT('2', std::string(80, 'a'));
  // The five slots take 82 bytes each. The shorter text replaces the length and two characters, so
  // 78 of the old ones remain behind it. A text of 81 characters is refused and leaves "bc" in
  // place.
  answers.MN_PUTSLOT('2', "bc");
  answers.MN_PUTSLOT('2', std::string(81, 'd'));
  for (const char slot : {'0', '6'}) answers.MN_PUTSLOT(slot, "lost");
  EXPECT_EQ(answers.MN_GETSLOT('2'), "bc");
  // The address has a letter that is no hex digit, so no block is attached and the next text is
  // dropped.
  answers.MN_ATTACH("@2000:00x0");
  answers.MN_PUTSLOT('1', "lost");
  EXPECT_EQ(place.machine.blocks().read(block, 0x40 + 410),
            host::pad_right(std::string(0x40 + 82, '\0') + "\2bc" + std::string(78, 'a'),
                            0x40 + 410, '\0'));
}

}  // namespace
