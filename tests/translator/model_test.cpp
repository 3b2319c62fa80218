/*
 * Checks the model code on lines held in memory: parsing a field word, building the sentence and
 * clause trees, character translation and pattern matching. Tree tests pass header lines through
 * load() and compare the result as a string made by outline(), so one short text shows order,
 * nesting and dropped definitions together.
 */
#include "translator/model/model.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "translator/model/loader.h"
#include "translator/model/pattern.h"

namespace translator {
namespace {

using enum FieldFlags;

TEST(FieldDefinition, AttributesCountOnlyInTheirOrder) {
  struct Case {
    const char* word;
    const char* name;
    FieldFlags flags;
    std::size_t width;
    Alignment alignment = Alignment::left;
    char fill = ' ';
  };
  // Attributes are read in a fixed order, and a character that comes too late for its own
  // attribute becomes the fill. In !LIST-(123456! the width takes four digits, 1234, then 5 is the
  // fill and 6 is ignored. In !NAME-RQ! the Q follows the alignment, so it fills instead of
  // quoting.
  const Case cases[] = {
      {"!NAME!", "NAME", plain, 0},
      {"'!NAME-12!'", "NAME", quoted, 12},
      {"bare-Q", "bare-Q", plain, 0},
      {"!AMOUNT-10R0!", "AMOUNT", plain, 10, Alignment::right, '0'},
      {"!TEXT-B1800!", "TEXT", block1, 800},
      {"!TEXT-B2Q!", "TEXT", FieldFlags{18}, 0},
      {"!LIST-(123456!", "LIST", parenthesised, 1234, Alignment::left, '5'},
      {"!NAME-RQ!", "NAME", plain, 0, Alignment::right, 'Q'},
      {"!NAME-LR!", "NAME", plain, 0, Alignment::left, 'R'},
      {"!NAME-Y10!", "NAME", plain, 0, Alignment::left, 'Y'},
  };
  for (const Case& c : cases) {
    const FieldDefinition got = parse_field_definition(c.word);
    EXPECT_EQ(std::tie(got.name, got.flags, got.width, got.alignment, got.fill),
              std::tuple(std::string(c.name), c.flags, c.width, c.alignment, c.fill))
        << c.word;
  }
}

/// The names in depth-first order, children in parentheses.
template <typename Node>
std::string outline(const Node* node) {
  // Siblings are walked in the loop and children by recursion; a null node gives an empty text.
  std::string text;
  for (; node; node = node->next) {
    text += node->name;
    if (node->first_child()) text += '(' + outline(node->first_child()) + ')';
  }
  return text;
}

// Adds a text line below each header, because the loader takes the line after a header as its
// text.
Rules load(const std::vector<std::string>& format_lines) {
  std::vector<std::string> lines;
  for (const std::string& line : format_lines) lines.insert(lines.end(), {line, " TEXT"});
  Rules rules;
  load_input_model(rules, lines);
  return rules;
}

TEST(Model, LevelNumbersPlaceSentences) {
  // Siblings are sorted by level whatever their arrival. A sentence without its parent, such as
  // 3.1 with no 3, is dropped, while 1.0.2 counts as 1. In the last case C enters behind A but
  // ahead of B, and E ahead of D; 2.1 then goes under E, the first sentence of level 2.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"2", "1", "2.5", "2.3", "1.1", "1.1.1"}, "B(E(F))A(DC)"},
      {{"1", "3.1", "1.2.1", "0", "", "1x", ".1"}, "A"},
      {{"2", "1.0.2", "3."}, "BAC"},
      {{"1", "1", "1", "2", "2", "2.1", "1.1"}, "A(G)CBE(F)D"},
  };
  for (const auto& [levels, expected] : cases) {
    std::vector<std::string> lines;
    // Letters follow the input lines, so a rejected level uses up its letter too.
    for (char name = 'A'; const std::string& level : levels) {
      lines.push_back(std::string{'[', name++} + "] SENTENCE " + level);
    }
    EXPECT_EQ(outline(load(lines).input.first()), expected);
  }
}

TEST(Model, ClausesBelongToTheSentencePlacedLast) {
  // B can't be placed without a sentence 7, so r and s still go to A. p is lost because A has no
  // clause 1 yet, and 1;.1 is read as level 1.
  const Rules rules = load({"[o] CLAUSE 1", "[A] sentence 1", "[p] CLAUSE 1.1", "[q] Clause 2",
                            "[B] SENTENCE 7.1", "[r] CLAUSE 1;.1", "[s] CLAUSE 2.1"});
  EXPECT_EQ(outline(rules.input.first()->clauses.first()), "rq(s)");
}

TEST(Model, ANameMeansTheFirstInDepthFirstOrderOfThoseDefinedSoFar) {
  // References are resolved as their line is loaded: A finds no x yet, B finds the X of level 3,
  // and C finds the later x of level 1.1, which comes first in depth-first order.
  const Rules rules = load({"[A] SENTENCE 1 [x]", "[X] SENTENCE 3", "[B] SENTENCE 4 [x]",
                            "[x] SENTENCE 1.1", "[X] SENTENCE 2", "[C] SENTENCE 5 [X]"});
  const Model& model = rules.input;
  EXPECT_EQ(model.find_sentence("a")->end_reference, nullptr);
  EXPECT_EQ(model.find_sentence("B")->end_reference->level, 3);
  EXPECT_EQ(model.find_sentence("C")->end_reference, model.first()->first_child());

  // Siblings of one level: a later one goes in second, or first once a lower level exists.
  std::vector<std::string> lines{"[A] SENTENCE 2", "[B] SENTENCE 2", "[a] SENTENCE 2",
                                 "[b] SENTENCE 2"};
  EXPECT_EQ(load(lines).input.find_sentence("A")->name, "A");
  EXPECT_EQ(load(lines).input.find_sentence("B")->name, "b");
  lines.insert(lines.end(), {"[C] SENTENCE 1", "[a] SENTENCE 2"});
  EXPECT_EQ(load(lines).input.find_sentence("A")->name, "a");
}

TEST(Model, FaultyLinesLoseOnlyTheirOwnDefinitions) {
  // A takes the [L] header as its text line, which loses L and leaves A's text empty. E has no
  // line after it and is not defined.
  const std::vector<std::string> lines{" [S] SENTENCE 1", "",
                                       "[K] PHRASE 1",    " K",
                                       "N SENTENCE 1",    " N",
                                       "[A] SENTENCE 1",  "[L] SENTENCE 2",
                                       "[B] SENTENCE 3",  "\t  ADD\\n \t !X!  ;B !Y!",
                                       "[E] SENTENCE 4"};
  Rules rules;
  load_input_model(rules, lines);
  EXPECT_EQ(outline(rules.input.first()), "AB");
  EXPECT_EQ(rules.input.find_sentence("A")->input.text, "");
  EXPECT_EQ(rules.input.find_sentence("B")->input.text, "ADD ;B ");
}

TEST(TranslatePairs, TheFirstHundredCount) {
  std::vector<std::string> lines{"translate -X into _Y", "TRANSLATE a TO b", "TRANSLATE c INTO"};
  // Two of the first three lines are faulty and don't count. With 98 fillers that makes 99 pairs,
  // so the one for ; is the hundredth and the one for z is too late. The first pair for - wins
  // over the fillers, and the - made from ; is not translated again.
  lines.resize(101, "TRANSLATE - INTO +");
  lines.insert(lines.end(), {"TRANSLATE ; INTO -", "TRANSLATE z INTO Z"});
  std::string text = "-Xac;z";
  load_translate_pairs(lines).translate_characters(text);
  EXPECT_EQ(text, "_Xac-z");
}

TEST(Pattern, MatchesItsNotation) {
  // The number is the length matched from the start of the text, 0 meaning no match. A leading *
  // reaches as far as it can: *y takes 5 characters of xyzxyq, up to the last y.
  const std::tuple<const char*, const char*, std::size_t> cases[] = {
      {"abc", "a?c", 3}, {"ab", "ab??", 2}, {"ab", "ab?c", 0},   {"aaab", "a*ab", 4},
      {"b", "a*b", 1},   {"b", "a+b", 0},   {"xyzxyq", "*y", 5}, {"y", "+y", 0},
      {"a*", "a\\*", 2}, {"ab", "a\\?", 0}, {"aa", "a*b*", 0},   {"baa", "ba*", 3},
  };
  for (const auto& [text, pattern, length] : cases) {
    EXPECT_EQ(match_pattern_at(text, pattern), length) << pattern << " at " << text;
  }
}

}  // namespace
}  // namespace translator
