/*
 * Translates small data files with models written in the tests and compares the result byte for
 * byte. prepare() writes the models, the data and the control lines, translate() runs the engine
 * and leaves its messages in log, and the result is read from TRANS. The input model says how data
 * is recognised and split into variables, the output model what is written for it; sentences and
 * clauses of the two are joined by name unless BIND or MAP says otherwise. Most tests are tables
 * whose rows run one after another in the same installation, each preparing its files anew.
 */
#include <string>

#include "workshop.h"

namespace translator {
namespace {

using testing::HasSubstr;

// An input model without this sentence makes the translation fail. Its number keeps it behind the
// few sentences of most models here.
const std::string eos = "[EOS] SENTENCE 99\n END\n";

class Engine : public testing::Test, public Workshop {
 protected:
  /// The translation must be `expected`, with CR LF for its line ends.
  void expect(const std::string& input_model, const std::string& output_model,
              const std::string& data, const std::string& expected,
              const std::string& control_lines = "") {
    prepare(eos + input_model, output_model, data, control_lines);
    EXPECT_TRUE(translate()) << data;
    EXPECT_EQ(site.read("TRANS"), rig::dos(expected)) << data;
  }

  /// The same for models of one sentence, given by their data lines.
  void expect_sentence(const std::string& input, const std::string& output, const std::string& data,
                       const std::string& expected, const std::string& control_lines = "") {
    // A line that starts with a blank belongs to the text of the model, and the blank itself is
    // not part of it.
    const std::string format = "[S] SENTENCE 1\n ";
    expect(format + input + '\n', format + output + '\n', data, expected, control_lines);
  }
};

TEST_F(Engine, ReadsValues) {
  // Each row has the input text, the data and the result. A width cuts the value but not the
  // reading: !A-3! keeps ABC of ABCDE, and !B! starts at the next word. Fixed words must match
  // whole and in their case, so neither "add rec" nor RECORD fits. A quoted value goes on in the
  // next line after a hyphen, but a hyphen with no quoted text behind it is left for !B!.
  const char* const cases[][3] = {
      {"ADD REC !A-3! !B!", "  ADD \t REC  ABCDE  X Y\nadd rec Q\nADD RECORD Z\n", "<ABC|X>"},
      {"S !A! !B!", "S 1 2\nS 3\nS", "<1|2><3|><|>"},
      // The definitions go behind the text, so this template is "S IS NOW", without a blank.
      {"S !A! IS !B! NOW", "S IS NOW 1 2\nS IS NOWHERE\nS IS\n", "<W|1><WHERE|>"},
      {"nn!A!", "12X\n", "<12X|>"},
      {"S !A-N0042! !B!", "S X\n", "<0042|X>"},
      {"S !A-B1Q! !B!", "S X\n", "<|X>"},
      {"Xnn-a !A! !B!", "X1A-Z no\nX12-Z Y\nX12\n", "<X12-Z|Y>"},
      {"S !A-Q! !B-Q!", "S 'a \t b'  word\n", "<a   b|word>"},
      {"S '!A!' !B!", "S\n  'AB'-\n  'CD' X\nS 'open  \nS 'last'-\n", "<ABCD|X><open   |><last|->"},
      {"S !A-Q3! !B!", "S 'ABC-EF GH'-\n'IJ' X\n", "<ABC|X>"},
      {"S !A-(! !B!", "S (  A   B ) X\nS 'q'\n", "<A B|)><'q'|>"},
      {"S !A-(3! !B!", "S (ABC-EF GH)\nS (I)\n", "<ABC|)><I|)>"},
  };
  for (const auto& [input, data, expected] : cases) {
    expect_sentence(input, "<!A!|!B!>", data, expected);
  }
  // Longer than the names and values of the other rows by far, and still within the width of 999,
  // so it must come through uncut.
  const std::string long_word(700, 'W');
  expect_sentence("S !A! !B! !C! !D! !E! !F-999!", "!A!!B!!C!!D!!E!!F!",
                  "S 1 2 3 4 5 " + long_word + '\n', "12345" + long_word);
}

TEST_F(Engine, WritesFields) {
  // Counting and translating change the variable itself: 0099 is written as 0100 and 0101, and a
  // plain !V! behind them gives 0101 again. The width stays, so 999 becomes 000, and a carry stops
  // at a letter, so 1A9 becomes 1A0. A value that contains %s is written as it is, while %% in the
  // model gives one percent sign.
  const char* const cases[][3] = {
      {"   A\tB !V!.\\n", "ABC", "   A B ABC.\n"},
      {"!V-5R0!", "42", "00042"},
      {"!V-3! !V-9R!", "ABCDE", "ABC ABC"},
      {"!V-3R!", "ABCDE", "CDE"},
      {"!V-Q4!", "AB", "'AB  '"},
      {"'!V-N+!' !V! '!V!' '!NONE! X'", "A1", "'A2' A2 'A2' ' X'"},
      {"!V-X2.1!!V-X4.!!V-X1-!", "A.B.C", "BCA"},
      {"!V-X2.*!", "A.B.C", "B****"},
      {"!V-X2.Z-Q10!!V-X1.Z-!", "A..C", "-'A         '"},
      {"!V-N+! !V-N+! !V!", "0099", "0100 0101 0101"},
      {"!V-N+!", "999", "000"},
      {"!V-N+!", "1A9", "1A0"},
      {"!V-N+Q!", "1", "1"},
      {"!V! !V-T! !V!", "A-B", "A-B A_B A_B"},
      {"!V! 5%% %d %n %s%", "%s", "%s 5% %d %n %"},
      {"100%%", "", "100%"},
  };
  for (const auto& [output, value, expected] : cases) {
    expect_sentence("S !V!", output, "S " + std::string(value) + '\n', expected,
                    "TRANSLATE - INTO _\n");
  }
}

TEST_F(Engine, CarriesBlocksOfRows) {
  const std::string three = "S 'one'-\n 'two'-\n 'three'\n";
  const std::string full(80, 'x');
  // Rows of a block stay apart in B1 and B2 and are joined in Q and L. An empty row is kept
  // between others but dropped at the end, and a block with nothing in it suppresses the line
  // altogether, even the D. A row of 81 characters is written as one of 80 and one of a single
  // character. With T each row is translated, which turns one into 0ne.
  const std::string cases[][4] = {
      {"B1800", "B1", three, "D 'one'-\n         'two'-\n         'three'\n"},
      {"B1800", "TB2", three, "D '0ne'\n       - 'tw0'\n       - 'three'\n"},
      {"B1800", "Q", three, "D 'onetwothree'\n"},
      {"B182", "L", three + "S 'next'\n", "D onetw\nD next\n"},
      {"B1800", "B1", "S ''-\n'b'-\n''-\n'd'-\n''\n",
       "D ''-\n         'b'-\n         ''-\n         'd'\n"},
      {"B1800", "B1", "S ''\nS none\n", ""},
      {"B1800", "B2", "S '" + full + "y'-\n'z'\n",
       "D '" + full + "'\n       - 'y'\n       - 'z'\n"},
      {"B2800", "L", "S IS\t'a'\n  - 'b'\nX -'c'\nS A-B 'd'\nS 'e-'\n", "D abc\nD d\nD e-\n"},
  };
  for (const auto& [in, out, data, expected] : cases) {
    expect_sentence("S !T-" + in + '!', "D !T-" + out + "!\\n", data, expected,
                    "TRANSLATE o INTO 0\n");
  }
}

TEST_F(Engine, TheTreeDecidesWhichSentencesAreInReach) {
  std::string input;
  std::string output;
  // Gives both models a sentence of the same name and level; the output is the name and a comma,
  // so the result lists what was recognised.
  const auto add = [&](const std::string& name, const std::string& level, const std::string& text) {
    input += '[' + name + "] SENTENCE " + level + '\n' + text + '\n';
    output += '[' + name + "] SENTENCE " + level + "\n " + name + ",\n";
  };
  add("A", "1", " A");
  add("A1", "1.1", " X");
  add("A11", "1.1.1", " DEEP");
  add("A2", "1.2", " M");
  add("A3", "1.3", " X");
  add("B", "2", " B");
  add("B1", "2.1", "");
  add("B2", "2.2", " HIDDEN");
  // The same X is A1 at the start, A3 after A2, and nothing after B. DEEP counts only straight
  // after its parent A1, the second of its three places. A on the first level can be reached again
  // after B, while the X behind END finds nothing.
  expect(input, output, "DEEP\nX\nDEEP\nM\nDEEP\nX\nB\nX\nHIDDEN\nA\nEND\nX\n",
         "A1,A11,A2,A3,B,A,");
}

TEST_F(Engine, ClausesRunToTheEndLine) {
  const std::string input =
      "[COMMENT] SENTENCE 2\n *\n"
      "[S] SENTENCE 1 [EOS]\n S !NAME!\n"
      "[P] CLAUSE 1\n P !P!\n[SUB] CLAUSE 1.1\n SUB\n[TEXT] CLAUSE 2\n TEXT !TEXT-B2800!\n"
      "[COUNT] CLAUSE 3\n COUNT-UP\n[ANY] CLAUSE 4\n nn\n";
  const std::string output =
      "[STOP] SENTENCE 2\n .\\n\n"
      "[S] SENTENCE 1 [STOP]\n !NAME!\n"
      "[P] CLAUSE 1\n  p\n[UNDER] CLAUSE 1.1\n +\n[SUB] CLAUSE 1.2\n  sub\n"
      "[ALWAYS] CLAUSE 2\n  <!P!>\n[TEXT] CLAUSE 3\n  !TEXT!\n[COUNT] CLAUSE 4\n  count\n"
      "[ANY] CLAUSE 5\n  any\n";
  // Clauses are written in the order of the output model and not of the data. UNDER and ALWAYS
  // have no partner in the input, so UNDER follows its parent P and ALWAYS comes each time. What
  // stands behind END in its line is lost, which is why S B gives nothing in the first row. Values
  // do not pass to the next sentence: P is empty again for C. An END inside a remark ends nothing,
  // and a second TEXT replaces the first.
  const char* const cases[][2] = {
      {"S A P 1 SUB END S B\nS C\nEND", "A p+ sub <1>.\nC <>.\n"},
      {"S A\n\nJUNK P 1\n* END\nCOUNT-UP\nSUB\n", "A <> count.\n"},
      {"S A\nTEXT 'a'\n* remark\n- 'b'\nCOUNT-UP P 1\nEND\n", "A p+ <1> ab count.\n"},
      {"S A TEXT 'a'\nEND\nS B\nEND\n", "A <> a.\nB <>.\n"},
      {"S A TEXT 'a'\nTEXT 'b'\n- 'c'\nEND\n", "A <> bc.\n"},
      {"S A\n12 P 1\nEND\n", "A <> any.\n"},
      {"S O'A  P   1\n", "O'A p+ <1>.\n"},
  };
  for (const auto& [data, expected] : cases) expect(input, output, data, expected);
}

TEST_F(Engine, HeadersAndFootersEncloseTheirGroups) {
  const std::string input =
      "[A] SENTENCE 1\n A !V!\n[B] SENTENCE 2\n B !V!\n[C] SENTENCE 3\n C\n[MUTE] SENTENCE 4\n M\n";
  // Each sentence writes one sign, so the result shows the nesting: ^ and $ enclose the whole
  // file, round brackets the groups of A, curly ones those of B.
  const auto output = [](const std::string& header) {
    return "[header] SENTENCE 1\n ^\n[Trailer] SENTENCE 2\n $\n"
           "[H] SENTENCE 3\n (\n[F] SENTENCE 4\n !V!)\n[C] SENTENCE 5\n c\n"
           "[OPEN] SENTENCE 6\n {\n[SHUT] SENTENCE 7\n }\n"
           "[B] SENTENCE 8 - [OPEN] [SHUT]\n b\n[A] SENTENCE 9 - " +
           header + "\n a\n";
  };
  // Three A in a row share one group, and the footer sees the last value, 3. With a footer, the
  // silent M closes the group; without one it does not, but C does. A small c keeps C inside the
  // group and closes it afterwards. A header name that does not exist takes the footer out as
  // well.
  const char* const cases[][3] = {
      {"[H-C] [F]", "A 1\nA 2\nA 3\n", "^(aaa3)$"},
      {"[H-C] [F]", "A 1\nB 2\nA 3\nC\nB 4\nA 5\n", "^(a1){b(a3)c}{b(a5)}$"},
      {"[H-C] [F]", "A 1\nM\nA 2\nEND\nA 3\n", "^(a1)(a2)(a3)$"},
      {"[H-C]", "A 1\nM\nA 2\nC\nA 3\n", "^(aac(a$"},
      {"[H-c] [F]", "A 1\nC\nA 2\nB 3\n", "^(ac1)(a2){b}$"},
      {"[NONE-C] [F]", "A 1\nC\n", "^ac$"},
  };
  for (const auto& [header, data, expected] : cases) expect(input, output(header), data, expected);
}

TEST_F(Engine, BindAndMapReplaceTheLinksByName) {
  // Names are matched without regard to case, and lines with an unknown name change nothing. A
  // ends up at X, where TWO fills !ONE! and ONE fills !OUT!, hence x21. The clause K has no
  // partner and follows its sentence. Of the two output sentences named B the later one is used.
  expect("[A] SENTENCE 1\n A !ONE! !TWO!\n[B] SENTENCE 2\n B\n",
         "[A] SENTENCE 1\n a\n[B] SENTENCE 2\n old\n[B] SENTENCE 3\n b\n"
         "[X] SENTENCE 4\n x!ONE!!OUT!\n[K] CLAUSE 1\n k\n",
         "A 1 2\nB\n", "x21kb",
         "BIND A B\nbind a x\nBIND A NONE\nMAP two one\nMAP TWO OUT\nmap ONE out\nMAP NONE OUT\n");
}

TEST_F(Engine, AClauseWhoseSentenceWasNeverRecognisedCountsAsSeen) {
  const std::string model = "[X] SENTENCE 2\n X\n[C] CLAUSE 1\n C\n";
  // BIND leads A to the output sentence X, whose clause C belongs in the input to another
  // sentence, one that is not in the data. The clause is written all the same.
  expect("[A] SENTENCE 1\n AA !V!\n" + model, "[X] SENTENCE 1\n /X !V!\\n\n[C] CLAUSE 1\n /C \\n\n",
         "AA one\n", "/X one\n/C \n", "BIND A X\n");
}

TEST_F(Engine, LongChainsDoNotExhaustTheStack) {
  constexpr int length = 40000;
  std::string input = "[S1] SENTENCE 100\n S1\n";
  std::string output = "[S1] SENTENCE 1\n .\n";
  std::string clauses;
  for (int i = 2; i <= length; ++i) {
    const std::string number = std::to_string(i);
    const std::string before = " [S" + std::to_string(i - 1) + ']';
    input += "[S" + number + "] SENTENCE " + std::to_string(100 + i) + "\n S" + number + '\n';
    // One recognised line pulls in the whole chain. The upper half is linked as headers, the lower
    // half as plain references, so that both ways of following a link run 20000 deep.
    output += "[S" + number + "] SENTENCE 1" + (i > length / 2 ? " -" : "") + before + "\n .\n";
    clauses += "[C] CLAUSE " + number + "\n .\n";
  }
  prepare(eos + input, output + clauses, "S40000\nNONE\n");
  ASSERT_TRUE(translate());
  // 40000 sentences and 39999 clauses write one dot each.
  EXPECT_EQ(site.read("TRANS").size(), 2 * length - 1);
}

TEST_F(Engine, AVeryLongLineOfClausesIsReadToItsEnd) {
  std::string line = "S ";
  // Makes a line of 1.4 million characters. The apostrophe inside O'A must not open a quoted text,
  // which would swallow the clauses behind it. Each P overwrites !V!, so LAST shows that the end
  // was reached.
  for (int i = 0; i < 200000; ++i) line += "P O'A  ";
  prepare(eos + "[S] SENTENCE 1 [EOS]\n S\n[P] CLAUSE 1\n P !V!\n", "[S] SENTENCE 1\n !V!\n",
          line + "P  LAST\n");
  ASSERT_TRUE(translate());
  EXPECT_EQ(site.read("TRANS"), "LAST");
}

TEST_F(Engine, FailsWhereTheRulesAreIncomplete) {
  const char* const cases[][2] = {
      {"IN\nOUT T.OUT\n", "Open control file : C:\\PROGRAMS\\T.CTL"},
      {"IN T.IN\n", "Reading input model file : T.IN..."},
      {"IN DATA\nOUT T.OUT\n", "Cannot open input model file: C:\\PROGRAMS\\DATA"},
      {"IN T.IN\nOUT DATA\n", "Cannot open output model file:C:\\PROGRAMS\\DATA"},
  };
  // The header is written before the missing EOS ends the run, so TRANS holds "h" and no trailer.
  prepare("[S] SENTENCE 1\n S\n", "[HEADER] SENTENCE 1\n h\n[TRAILER] SENTENCE 2\n t\n", "S\n");
  EXPECT_FALSE(translate()) << "without EOS";
  EXPECT_EQ(site.read("TRANS"), "h");

  // DATA exists, but not in the program directory, where models are looked for.
  for (const auto& [control, shown] : cases) {
    site.write(site.programs() / "T.CTL", control);
    EXPECT_FALSE(translate());
    EXPECT_THAT(log, HasSubstr(shown));
  }
  EXPECT_FALSE(translate("NONE"));
  EXPECT_THAT(log, HasSubstr("Cannot open control file: C:\\PROGRAMS\\NONE"));
}

TEST_F(Engine, AFileThatFailsIsNeverASuccess) {
  prepare(eos, "[TRAILER] SENTENCE 1\n THE TRANSLATION\n", "END\n");
  // When the output cannot be opened the translation is shown in the log instead, and the run
  // still counts as failed.
  EXPECT_FALSE(translate("T.CTL", "NONE\\TRANS"));
  EXPECT_THAT(log, HasSubstr("Output file open error:NONE\\TRANS"));
  EXPECT_THAT(log, HasSubstr("THE TRANSLATION"));

  using enum rig::Call;
  // Covers each stage from reading the rules to closing the result. The close matters because
  // buffered output may fail only there.
  const rig::FaultRule faults[] = {{read, "T.CTL"}, {read, "T.OUT"},  {open, "DATA"},
                                   {read, "DATA"},  {write, "TRANS"}, {close, "TRANS"}};
  for (const rig::FaultRule& rule : faults) {
    // Lives for one round, so each run meets a single fault.
    const rig::Fault fault(site, rule);
    EXPECT_FALSE(translate()) << rule.file;
    EXPECT_THAT(log, HasSubstr(rule.file + std::string(": ")));
  }
}

}  // namespace
}  // namespace translator
