/*
 * Collects character pairs from the control lines into two strings of equal length, where the same
 * index holds both halves of a pair.
 */
#include "translator/model/translate_pairs.h"

#include "host/strings.h"
#include "translator/model/words.h"

namespace translator {

void TranslatePairs::translate_characters(std::span<char> text) const {
  for (char& c : text) {
    if (const auto pair = from.find(c); pair != std::string::npos) c = to[pair];
  }
}

TranslatePairs load_translate_pairs(std::span<const std::string> control_lines) {
  constexpr std::size_t most_pairs = 100;
  TranslatePairs pairs;
  for (const std::string& line : control_lines) {
    Words words(line);
    if (!host::equal_ignoring_case(words.next(), "TRANSLATE")) continue;
    const std::string_view from = words.next();
    if (!host::equal_ignoring_case(words.next(), "INTO")) continue;
    const std::string_view to = words.next();
    // Words stay empty once the line has ended, so a word here proves that the first one is not
    // empty either.
    if (to.empty()) continue;
    pairs.from += from.front();
    pairs.to += to.front();
    if (pairs.from.size() == most_pairs) break;
  }
  return pairs;
}

}  // namespace translator
