/*
 * Checks message files from both ends: what the library does with the records of MSFILE.BL, and
 * which bytes message source compiles to. Messages are either built by hand with words() and
 * record() and installed as message 900, or compiled from source text. Both give one layout, an
 * index of 82 records followed by the records of the messages. The Workplace constructor has
 * already started the library, so a test that writes another file calls start() again before it
 * shows anything.
 */
#include "workplace.h"

namespace {

using namespace support;
using namespace std::string_literals;
using testing::HasSubstr;

// Stores each value in two bytes, low byte first: 258 becomes 02 01, and -1 becomes FF FF.
std::string words(std::initializer_list<int> values) {
  std::string bytes;
  for (const int value : values) bytes += {static_cast<char>(value), static_cast<char>(value >> 8)};
  return bytes;
}

std::string record(const std::string& bytes) { return host::pad_right(bytes, 52, '\0'); }

struct MessageFile : testing::Test, Workplace {
  /// Message 900 is the records from 83 to `last`.
  void install(int last, const std::string& records) {
    std::string index(82 * 52, '\0');
    // An index record has 2 bytes in front of 11 entries of 4 bytes. Message 900 is 899 = 81 * 11
    // + 8 when counted from 0, so its entry is at 81 * 52 + 2 + 8 * 4. Records count from 1, which
    // makes 83 the first one behind the index.
    index.replace(81 * 52 + 34, 4, words({83, last}));
    site.write(site.programs() / "MSFILE.BL", index + records);
    start();
  }
};

TEST_F(MessageFile, CarriesOutHandWrittenRecordsInOrder) {
  // The literal is split because the hex digits a to f would join the escape \x09. The later
  // records work on the text of the first: the row is cleared from column 7, then columns 1 and 2,
  // and X goes to column 2.
  install(85, record(words({1, 22, 0, 6}) + "\x09"
                                            "abcdefghi") +
                  record(words({0, 4}) + words({2, 22, 7, 0, 0, 1}) + words({13, 0, 0, 0, 0, 0}) +
                         words({0, 22, 1, 22, 2, 17}) + words({12, 0, 0, 0, 3, 0})) +
                  record(words({1, 22, 2, 5}) + "\x01X"));
  machine.type("Db" + rig::key::escape);
  EXPECT_EQ(library.messages.MS_ASK(900), 'B');
  EXPECT_EQ(bells(), 1);
  EXPECT_EQ(machine.row(22), "a Xdefg");
  EXPECT_EQ(attribute({22, 0}), 106);
  EXPECT_EQ(attribute({22, 1}), 117);
  EXPECT_EQ(attribute({22, 79}), 101);
  EXPECT_EQ(library.messages.MS_ASK(1), key::escape);
}

TEST_F(MessageFile, LeavesOutWhatIsDamaged) {
  // Rows 258 and 260 have the low bytes 2 and 4, so a reader that took one byte of them would
  // touch rows that exist. The range up to 32000 runs far past the end of the file, whose last
  // record is cut short.
  install(32000,
          record(words({7, 1, 0, 6}) + "\x04kind") + record(words({1, 258, 0, 6}) + "\x03row") +
              record(words({1, 3, -1, 6}) + "\x06"s + "column") +
              record(words({1, 4, 0, 999}) + "\xFF" + std::string(43, 'x')) +
              record(words({0, 100}) + words({5, 0, 0, 0, 0, 0}) + words({1, 260, 0, 0, 0, 0})) +
              record(words({0, 255}) + words({4, 0, 0, 0, 0, 0})) + words({1, 5, 0, 6}) +
              "\x04half");
  for (const int number : {900, 0, 901}) library.messages.MS_SHOW(number);
  for (int row = 0; row < 25; ++row) {
    // The length byte says 255 and 43 characters follow, but a text record gives at most 40.
    EXPECT_EQ(machine.row(row), row == 4 ? std::string(40, 'x') : "") << row;
  }
  EXPECT_EQ(bells(), 1);
}

TEST_F(MessageFile, NegativeLastRecordComesBeforeTheFirst) {
  // Taken without its sign, -1 would be 65535 and the X would appear in row 4.
  install(-1, record(words({1, 4, 0, 6}) + "\x01X"));
  library.messages.MS_SHOW(900);
  EXPECT_EQ(machine.row(4), "");
}

TEST_F(MessageFile, StopsTheProgramWhenMissingOrTooShort) {
  // One byte less than the index needs. The second round runs with no file and must end in the
  // same way.
  site.write(site.programs() / "MSFILE.BL", std::string(82 * 52 - 1, '\0'));
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(rig::exit_code_of([&] { start(); }), 1);
    EXPECT_EQ(machine.row(1), "? Error: Message file missing");
    EXPECT_EQ(machine.row(2), "  Error Code 5000");
    site.remove(site.programs() / "MSFILE.BL");
  }
}

TEST_F(MessageFile, OtherActionsDoWhatTheirNamesSay) {
  install_messages(site, "message 1\n22|first\n|" + std::string(40, 'x') +
                             "\n|last\nmove-cursor 9 8\nsave-cursor\nclear-hint\n"
                             "clear-rest-of-screen 23 39 key\nrestore-cursor\nhide-cursor");
  start();
  library.messages.MS_SHOW(1);
  EXPECT_EQ(machine.row(22), "first");
  // The 40 characters filled columns 0 to 39. clear-hint blanks columns 0 to 37 and
  // clear-rest-of-screen starts at column 39, so column 38 alone is left.
  EXPECT_EQ(machine.row(23), std::string(38, ' ') + "x");
  EXPECT_EQ(machine.row(24), "");
  EXPECT_EQ(machine.screen().cursor(), (Position{9, 8}));
  EXPECT_FALSE(machine.screen().cursor_shape().visible());
}

TEST(MessageSource, BecomesIndexAndRecords) {
  const std::string file = compile_messages(
      {"colour text 10", "colour key 5", "template note", "  clear-row 22 key", "  22|  $ [◄]",
       "# a comment", "message 12  a remark", "  note [[" + std::string(41, 'x')});
  // A message that is not defined gets the empty range 1 to 0.
  EXPECT_EQ(file.substr(2, 4), words({1, 0}));
  EXPECT_EQ(file.substr(52 + 2, 4), words({83, 86}));
  // The doubled bracket gives one, so the argument has 42 characters. 40 of them fill the record
  // at column 2, the other two and a blank go to column 42, and the key symbol takes a record of
  // its own at column 45 because its colour differs.
  EXPECT_EQ(file.substr(82 * 52),
            record(words({0, 1, 1, 22, 0, 0, 0, 5})) +
                record(words({1, 22, 2, 10}) + "\x28[" + std::string(39, 'x')) +
                record(words({1, 22, 42, 10}) + "\x03xx ") +
                record(words({1, 22, 45, 5}) + "\x01\x11"));
}

TEST(MessageSource, ToolRefusesAFaultWithFileAndLine) {
  const rig::Installation site;
  const std::vector<std::pair<std::string, std::string>> cases{
      {"3|" + std::string(81, 'x'), "the text leaves the screen"},
      {"|below the last row", "the text leaves the screen"},
      {"25|text", "a row must be from 0 to 24"},
      {"colour loud 18", "an entry must be from 0 to 17"},
      {"3 loud|text", "there is no colour 'loud'"},
      {"move-cursor 3 80", "a column must be from 0 to 79"},
      {"clear-row", "'clear-row' lacks a number"},
      {"message 1", "there is a message of this number already"},
      {"message 901", "a message's number must be from 1 to 900"},
      {"3|€", "the screen cannot show '€'"},
  };
  for (const auto& [line, reason] : cases) {
    site.write("in.txt", "colour text 10\nmessage 1\n24|" + std::string(80, 'x') + "\n" + line);
    const auto outcome = site.run({"sh", "-c", MAKE_MESSAGES " in.txt out.bl 2>&1"});
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_THAT(outcome.log, HasSubstr("in.txt:4: " + reason));
    EXPECT_FALSE(site.exists("out.bl"));
  }
}

}  // namespace
