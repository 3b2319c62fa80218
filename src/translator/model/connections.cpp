#include "translator/model/connections.h"

#include <algorithm>
#include <utility>

#include "host/strings.h"
#include "translator/model/words.h"

namespace translator {

std::vector<int> parse_level_number(std::string_view word) {
  constexpr std::size_t most_parts = 10;
  if (word.find_first_not_of("0123456789.") != std::string_view::npos) return {};
  std::vector<int> parts;
  while (parts.size() < most_parts) {
    const int part = host::leading_number(word);
    if (part == 0) break;
    parts.push_back(part);
    word = host::slice(word, std::min(word.find('.'), word.size()) + 1);
  }
  return parts;
}

SentenceNode* connect_sentence(Rules& rules, ModelKind kind, std::unique_ptr<SentenceNode> sentence,
                               std::span<const int> level_numbers) {
  if (kind == ModelKind::input) return rules.input.connect(std::move(sentence), level_numbers);
  SentenceNode* const output = rules.output.connect(std::move(sentence), level_numbers);
  if (SentenceNode* const input = output ? rules.input.find_sentence(output->name) : nullptr) {
    input->connected = output;
    output->connected = input;
  }
  return output;
}

void connect_clause(SentenceNode& sentence, std::unique_ptr<ClauseNode> clause,
                    std::span<const int> level_numbers) {
  // An input sentence gets its link only after all its clauses are placed.
  if (sentence.connected) clause->connected = sentence.connected->find_clause(clause->name);
  sentence.clauses.connect(std::move(clause), level_numbers);
}

void load_binds(Rules& rules, std::span<const std::string> control_lines) {
  for (const std::string& line : control_lines) {
    Words words(line);
    const std::string_view keyword = words.next();
    const std::string_view from = words.next();
    const std::string_view to = words.next();
    if (host::equal_ignoring_case(keyword, "BIND")) {
      SentenceNode* const input = rules.input.find_sentence(from);
      const SentenceNode* const output = rules.output.find_sentence(to);
      if (input && output) input->connected = output;
    } else if (host::equal_ignoring_case(keyword, "MAP")) {
      InputField* const input = rules.fields.find_input_field(from);
      OutputField* const output = rules.fields.find_output_field(to);
      if (input && output) output->input = input;
    }
  }
}

}  // namespace translator
