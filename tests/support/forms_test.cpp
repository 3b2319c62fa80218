/*
 * Tests the form fields, from the bare editor to checked names and numbers, and then questions,
 * required fields and colours. Keys are typed ahead with machine.type, and a field reads them
 * until one makes it return; what is left goes to the next field, so keys and calls must stay in
 * step. Results are checked in the returned value, on the screen rows, in the log and by the count
 * of bells.
 */
#include "workplace.h"

namespace {

using namespace support;
using namespace rig::key;
using testing::HasSubstr;

constexpr KeySet exit_keys{key::enter, key::escape, key::tab, key::up};

struct FormsTest : testing::Test, Workplace {
  FormsTest() {
    // Each error message has its own number as its text, by which errors() can tell them apart.
    install_messages(site,
                     "message 20\n20|Name\nmessage 30\n22|E30\nmessage 31\n22|E31\n"
                     "message 32\n22|E32\nmessage 33\n22|E33");
    start();
  }

  /// The error messages since the last call, as "E30 E31 ".
  std::string errors() {
    // std::exchange moves seen to the end of the log and gives the old place, so each message is
    // reported once.
    const std::string log = machine.log();
    std::string shown;
    for (const auto line : host::words(host::slice(log, std::exchange(seen, log.size())), "\n")) {
      if (line.starts_with("E3")) shown.append(line).append(" ");
    }
    return shown;
  }

  Forms& forms = library.forms;
  FieldEditor editor{library.screen, library.keyboard};
  std::size_t seen = 0;
};

TEST_F(FormsTest, EditingKeys) {
  // Positions count from 1. The value is what the field returns, while shown is what remains on
  // its row of five cells.
  struct Case {
    std::string text;
    int position;
    std::string keys, value, shown;
    int position_after;
    unsigned bells;
  };
  // Starting at 0 puts the cursor after the text, at 3 for "AB", but on the last cell when the
  // field is full, so X typed on "ABCDE" gives "ABCDX". Esc gives back the old text but keeps the
  // position reached. A text longer than the field comes back whole if it is not changed, and is
  // cut to five characters once it is.
  const std::vector<Case> cases{
      {"AB", 0, enter, "AB", "AB", 3, 0},
      {"", 4, "  AB " + tab, "AB", "  AB", 5, 0},
      {"ABCDE", 0, "X" + right + enter, "ABCDX", "ABCDX", 5, 1},
      {"ABCDE", 0, insert + "X" + insert + enter, "ABCDE", "ABCDE", 5, 1},
      {"AB", 1, insert + "X" + insert + enter, "XAB", "XAB", 2, 0},
      {"ABCD", 0, insert + "X" + insert + enter, "ABCDX", "ABCDX", 5, 0},
      {"ABC", 2, script_backspace + script_backspace + left + f1 + enter, "BC", "BC", 1, 3},
      {"ABCD", 3, ctrl_backspace + ctrl_backspace + del + enter, "D", "D", 1, 1},
      {"A B", 1, ctrl_right + enter, "A B", "A B", 4, 0},
      {"", 0, right + ctrl_right + enter, "", "", 2, 0},
      {"AB", 0, ctrl_left + "XYZ" + escape, "AB", "AB", 4, 0},
      {"ABCDEFG", 7, left + enter, "ABCDEFG", "ABCDE", 4, 0},
      {"ABCDEFG", 0, "E" + enter, "ABCDE", "ABCDE", 5, 0},
      {"ABCDEFG", 0, del + escape, "ABCDEFG", "ABCDE", 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + testing::PrintToString(c.keys));
    // The count runs on through all the cases, so each one compares the difference.
    const unsigned bells_before = bells();
    machine.type(c.keys);
    const TextInput input = forms.FM_GETTEXT({2, 0}, exit_keys, 5, c.text, c.position);
    EXPECT_EQ(input.value, c.value);
    EXPECT_EQ(input.empty, c.value.empty());
    EXPECT_EQ(machine.row(2), c.shown);
    EXPECT_EQ(input.position, c.position_after);
    EXPECT_EQ(bells() - bells_before, c.bells);
  }
}

TEST_F(FormsTest, EditorsOfNumbersBeepUntilTheNumberPasses) {
  const EditField field{{2, 0}, 6, 7};
  // Enter refuses 11, which is beyond 10, with a bell; the tab after it leaves with 11 all the
  // same.
  machine.type("11" + enter + tab);
  const auto over = editor.ED_GETINT(field, {1, 10}, exit_keys, FieldEditor::blank_integer);
  EXPECT_EQ(over.value, 11);
  EXPECT_EQ(over.key, key::tab);
  // The 8 is added to 3276 and makes 32768, one more than a signed 16-bit number can hold, so the
  // tab is refused.
  machine.type("8" + tab + ctrl_backspace + "-5" + enter);
  EXPECT_EQ(editor.ED_GETINT(field, {}, exit_keys, 3276).value, -5);
  machine.type(ctrl_backspace + enter);
  EXPECT_EQ(editor.ED_GETINT(field, {1, 10}, exit_keys, 7).value, FieldEditor::blank_integer);
  machine.type("-1" + enter + ctrl_backspace + "65535" + enter);
  EXPECT_EQ(editor.ED_GETWORD(field, {1, 65535}, exit_keys, 0).value, 65535);
  EXPECT_EQ(bells(), 3);
}

TEST_F(FormsTest, NamesAreNormalisedAndChecked) {
  struct Case {
    std::string text, keys, name, errors;
  };
  const std::string long_name(31, 'N');
  // The blank after a refused name only answers the message: "123456", a blank and "x" give
  // 123456X. The name of 31 characters is returned whole though 30 are shown.
  const std::vector<Case> cases{
      {"", "order  line" + enter, "ORDER_LINE", ""},
      {"", "__a b-__" + enter, "A_B", ""},
      {"", "12345" + enter, "12345", ""},
      {"", "123456" + enter + " x" + enter, "123456X", "E30 "},
      {"", "1 2" + tab + " " + up, "1_2", "E30 "},
      {"", "_ _" + enter, "", ""},
      {"a b", "x" + escape, "a b", ""},
      {long_name, enter, long_name, ""},
  };
  for (const Case& c : cases) {
    machine.type(c.keys);
    const TextInput name = forms.FM_GETNAME({2, 0}, exit_keys, c.text);
    EXPECT_EQ(name.value, c.name);
    EXPECT_EQ(name.empty, c.name.empty());
    EXPECT_EQ(machine.row(2), c.name.substr(0, 30));
    EXPECT_EQ(errors(), c.errors) << c.name;
    EXPECT_EQ(machine.row(22), "");
  }
  // FM_ASKNAME must stop at the first Enter and leave the "b" for the field after it.
  machine.type("a" + enter + "b" + enter);
  EXPECT_EQ(forms.FM_ASKNAME().value, "A");
  EXPECT_THAT(machine.log(), HasSubstr("Name              A\n"));
  EXPECT_EQ(machine.row(20), "");
  EXPECT_EQ(forms.FM_GETTEXT({2, 0}, exit_keys, 5, "").value, "b");
}

TEST_F(FormsTest, NumberFieldsExplainWhatTheyRefuse) {
  // Enter is refused, the blank answers the message, and Ctrl-Backspace empties the field for the
  // next try.
  const std::string again = enter + " " + ctrl_backspace;
  machine.type("100" + again + "1.2.3" + again + "99.5" + enter);
  EXPECT_EQ(forms.FM_GETREAL({2, 0}, exit_keys, 8, "", 0, 99.5F, 1).value, 99.5F);
  EXPECT_EQ(errors(), "E32 E31 ");

  machine.type("8" + again + enter);
  const auto emptied = forms.FM_GETINT({2, 0}, exit_keys, 8, 3276);
  EXPECT_TRUE(emptied.empty);
  EXPECT_EQ(emptied.value, 3276);
  // 6553 with a 6 is 65536, one too many for 16 bits, while 214748364 with a 7 is 2147483647, the
  // largest signed 32-bit number. Esc drops the 1 and leaves 5.
  machine.type("6" + again + "65535" + enter + "7" + enter + "1" + escape);
  EXPECT_EQ(forms.FM_GETWORD({2, 0}, exit_keys, 8, 6553).value, 65535);
  EXPECT_EQ(forms.FM_GETLONG({2, 0}, exit_keys, 12, 214748364).value, 2147483647);
  EXPECT_EQ(forms.FM_GETINT({2, 0}, exit_keys, 8, 5).value, 5);
  EXPECT_EQ(errors(), "E31 E31 ");

  forms.FM_SHOWREAL({5, 0}, 2, 7, 2.5F);
  forms.FM_SHOWINT({5, 5}, 7, -12);
  EXPECT_EQ(machine.row(5), "2.50 -12");
}

TEST_F(FormsTest, QuestionsTakeYesOrNoAndEscIsNo) {
  machine.keyboard().store(host::key_of('n'));  // typed before the question was there to read
  // The first Enter comes without an answer and rings the bell; the y counts only with the second.
  machine.type(enter + "y" + enter);
  EXPECT_TRUE(forms.FM_CONFIRMDELETE("OLD_ORDERS"));
  EXPECT_THAT(machine.log(), HasSubstr("Delete OLD_ORDERS, are you sure? (Y/N) Y\n"));
  EXPECT_EQ(bells(), 1);
  machine.type("y" + escape);
  EXPECT_FALSE(forms.FM_ASKYESNO("Go on?"));
  EXPECT_THAT(machine.log(), HasSubstr("Go on? Y\n"));
  EXPECT_EQ(machine.row(22), "");
  // No key is left to read, and the question then ends the program.
  EXPECT_EQ(rig::exit_code_of([&] { forms.FM_ASKYESNO("Go on?"); }), 2);
}

TEST_F(FormsTest, ReportsTheFirstRequiredFieldThatIsEmpty) {
  // The lists give row, column, length and whether the field is required, one entry for each
  // field.
  const FormLayout layout = FM_LAYOUT("03,05,17,19", "27,27,54,01", "11,40,02,01", "01,00,01,01");
  EXPECT_EQ(FM_FIELDDEF(layout, 3).at, (Position{17, 54}));
  EXPECT_EQ(FM_FIELDDEF(layout, 2).length, 40);
  // False marks an empty field, and 99 means that nothing required is missing: field 2 may be
  // empty, field 3 may not.
  EXPECT_EQ(forms.FM_CHECKREQUIRED({true, false, true}, layout), 99);
  EXPECT_EQ(forms.FM_CHECKREQUIRED({true, false, false}, layout), 3);
  EXPECT_EQ(errors(), "E33 ");
  EXPECT_EQ(forms.FM_CHECKREQUIRED({true, true, true, true, false}, layout), 99)
      << "a field beyond the layout is not required";
}

TEST_F(FormsTest, ColoursComeFromTheParameterFileWhichMustExist) {
  site.write(site.programs() / "PARAMS.DAT", "S1 001\nS1  \t007,112,000,300\ns2 001\nS2\n");
  start();
  EXPECT_EQ(library.screen.DS_GETATTR(0), 7);
  EXPECT_EQ(library.screen.DS_GETATTR(1), 112);
  // Only the low eight bits of 300 are kept: 300 - 256 = 44.
  EXPECT_EQ(forms.attributes().input, 44);
  EXPECT_EQ(library.screen.DS_GETATTR(9), 109);

  site.remove(site.programs() / "PARAMS.DAT");
  EXPECT_EQ(rig::exit_code_of([&] { start(); }), 1);
  EXPECT_THAT(machine.log(), HasSubstr("*****     B00  CALDERWAY FATAL ERROR      *****"));
  EXPECT_THAT(machine.log(), HasSubstr("Description   : System parameter file missing"));
  EXPECT_EQ(machine.row(22) + machine.row(23), "? Error: CALDERWAY error  Error Code 5016");
}

}  // namespace
