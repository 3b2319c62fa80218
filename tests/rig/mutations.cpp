/*
 * Makes random but repeatable input from a seed and hands it to a trial. A loop over seeds gives
 * each round its own generator, from which every choice of that round is drawn, so a seed alone
 * brings back a failing input. One entry point damages a sound file in several steps, the other
 * strings keys together.
 */
#include "rig/mutations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "host/internal/posix.h"
#include "host/strings.h"
#include "rig/keys.h"

namespace rig {
namespace {

constexpr int short_pass = 12;

// The order of the draws is part of what a seed means: one draw more or less changes everything
// after it in the round.
class Dice {
 public:
  explicit Dice(int seed) : engine_(static_cast<unsigned>(seed)) {}
  // The standard fixes the output of mt19937 but not that of its distributions, so a plain
  // remainder keeps seeds portable. A limit of 0 gives 0 and draws nothing, which lets empty texts
  // through.
  std::size_t below(std::size_t limit) { return limit == 0 ? 0 : engine_() % limit; }
  const std::string& one_of(const std::vector<std::string>& texts) {
    return texts[below(texts.size())];
  }

 private:
  std::mt19937 engine_;
};

struct Span {
  std::size_t start, size;
};

/// The run of characters around a random place that holds none of the separators.
Span piece(const std::string& text, const char* separators, Dice& dice) {
  const std::size_t at = dice.below(text.size());
  // In "ab,cd,ef" place 4 gives start 3 and size 2, "cd". Place 5, the comma itself, gives the
  // same piece. When nothing is found, npos + 1 wraps to 0, the start of the text.
  const std::size_t start = at == 0 ? 0 : text.find_last_of(separators, at - 1) + 1;
  return {start, std::min(text.find_first_of(separators, at), text.size()) - start};
}

void replace_number(std::string& text, Dice& dice) {
  const std::vector<std::string> numbers{"0",     "1",     "-1",   "2",          "16",
                                         "255",   "256",   "4095", "32767",      "-32768",
                                         "32768", "65535", "1e38", "0.000001",   "nan",
                                         "",      "000",   "999",  "2147483647", "99999999999"};
  // The search may begin inside a number: from the third digit of "1234" only "34" is replaced,
  // and 255 makes it "12255". If no digit follows, the text stays as it is.
  const std::size_t start = text.find_first_of("0123456789", dice.below(text.size()));
  if (start == std::string::npos) return;
  text.replace(start, text.find_first_not_of("0123456789.", start) - start, dice.one_of(numbers));
}

void mutate(std::string& text, Dice& dice) {
  using namespace std::string_literals;
  const std::vector<std::string> edge_bytes{"\0"s,       "\0\0"s, "\xFF", "\xFF\xFF", "\xFF\x7F",
                                            "\x00\x80"s, "\x1A",  "\n",   "%s",       "'"};
  // Headers decide the most, so they are hit more often.
  const std::size_t at =
      dice.below(dice.below(4) == 0 ? std::min<std::size_t>(text.size(), 64) : text.size());
  const char* const separators = dice.below(2) == 0 ? "\n" : " ,\r\n";
  const Span here = piece(text, separators, dice);
  const Span there = piece(text, separators, dice);
  // Numbers 9 to 11 fall to the default, so a quarter of the changes are to numbers.
  switch (dice.below(12)) {
    case 0:
      text.resize(at);
      break;
    case 1:
    case 2:
      text.replace(at, 1, 1, static_cast<char>(dice.below(256)));
      break;
    case 3:
    case 4: {
      const std::string& bytes = dice.one_of(edge_bytes);
      // Overwrites and keeps the length, except at the end: 2 bytes at place 4 of a text of 5 make
      // it 6.
      text.replace(at, bytes.size(), bytes);
      break;
    }
    case 5:
      // Adds up to 599 copies of the byte. In an empty text `at` is 0, where a string may still be
      // read and gives a zero byte.
      text.insert(at, dice.below(600), text[at]);
      break;
    case 6:
      // Half the time the separator after the piece goes too, which takes out a whole line or word
      // instead of leaving an empty one.
      text.erase(here.start, here.size + dice.below(2));
      break;
    case 7:
      text.replace(here.start, here.size, text.substr(there.start, there.size));
      break;
    case 8: {
      // One more than the size takes the separator along, so that a copied line stays a line.
      const std::string copy = text.substr(there.start, std::min<std::size_t>(there.size + 1, 500));
      // Half the time one copy, otherwise 1 to 60. With at most 500 bytes each, a step adds no
      // more than 30000.
      for (auto n = 1 + dice.below(2) * dice.below(60); n > 0; --n) text.insert(here.start, copy);
      break;
    }
    default:
      replace_number(text, dice);
  }
}

void for_each_seed(const std::function<void(Dice&)>& round) {
  const int first = host::leading_number(host::environment("FUZZ_SEED"));
  const int asked = host::leading_number(host::environment("FUZZ_ROUNDS"));
  const int rounds = asked > 0 ? asked : short_pass;
  // HasFailure also sees failures from earlier in the same test, after which no round starts.
  for (int seed = first; seed < first + rounds && !testing::Test::HasFailure(); ++seed) {
    // A failure prints these settings, which repeat just its own round.
    SCOPED_TRACE("FUZZ_ROUNDS=1 FUZZ_SEED=" + std::to_string(seed));
    Dice dice(seed);
    round(dice);
  }
}

}  // namespace

void for_each_mutation(const std::string& sound,
                       const std::function<void(const std::string& damaged)>& trial) {
  // Reading a file that does not exist gives an empty string, which would leave nothing to damage.
  ASSERT_FALSE(sound.empty());
  for_each_seed([&](Dice& dice) {
    std::string damaged = sound;
    // One to six changes, each made to the result of the one before.
    for (auto n = 1 + dice.below(6); n > 0; --n) mutate(damaged, dice);
    trial(damaged);
  });
}

void for_each_key_script(const std::string& phrases,
                         const std::function<void(const std::string& keys)>& trial) {
  using namespace key;
  // Repeats are weights: Enter is 4 of the 26 entries and F2 is 2. F1 comes with an Escape after
  // it.
  const std::vector<std::string> specials{enter,
                                          enter,
                                          enter,
                                          enter,
                                          tab,
                                          shift_tab,
                                          up,
                                          down,
                                          left,
                                          right,
                                          ctrl_left,
                                          ctrl_right,
                                          insert,
                                          del,
                                          page_up,
                                          page_down,
                                          home,
                                          end,
                                          f1 + escape,
                                          f2,
                                          f2,
                                          f3,
                                          f4,
                                          f9,
                                          ctrl_backspace,
                                          script_backspace};
  std::vector<std::string> texts{"Y", "N", " "};
  for (const std::string_view phrase : host::words(phrases, "|")) texts.emplace_back(phrase);
  for_each_seed([&](Dice& dice) {
    std::string keys;
    // From 0 to 119 pieces, so an empty script occurs as well.
    for (auto n = dice.below(120); n > 0; --n) {
      // Of ten pieces, on average one is a raw byte, three are texts (kinds 1 to 3) and six are
      // special keys.
      const std::size_t kind = dice.below(10);
      if (kind == 0) keys += static_cast<char>(dice.below(256));
      if (kind > 0) keys += dice.one_of(kind < 4 ? texts : specials);
    }
    trial(keys);
  });
}

}  // namespace rig
