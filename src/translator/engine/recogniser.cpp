/*
 * Reads statements by walking the model's tree from the place of the last match. A line that
 * matches a sentence fills its fields; if the sentence has an end reference, clauses are matched
 * against what remains and against further lines until the end text turns up. Values and `seen`
 * marks are left in the model, where the writer picks them up, so they last until a later match
 * replaces them.
 */
#include "translator/engine/recogniser.h"

#include <algorithm>

#include "host/strings.h"
#include "translator/engine/values.h"

namespace translator {
namespace {

/// 'n' in the template is a digit, and any other lower-case letter is any character.
bool wildcard_compare(std::string_view line, std::string_view text) {
  // A line shorter than the template fails, as `equal` compares lengths too. The template "Xna"
  // accepts "X7Q" but not "XAQ".
  return std::ranges::equal(text, line.substr(0, text.size()), [](char wanted, char c) {
    return wanted == 'n' ? host::is_digit(c) : host::is_lower(wanted) || wanted == c;
  });
}

bool matches(const Definition& definition, std::string_view line) {
  const InputTemplate& wanted = definition.input;
  return wanted.wildcard ? wildcard_compare(line, wanted.text) : line.starts_with(wanted.text);
}

/// No search passes through a definition without a template.
bool is_open(const Definition* definition) { return definition && !definition->input.text.empty(); }

template <typename Node>
Node* search_forwards(Node* node, std::string_view line) {
  for (; is_open(node); node = node->next) {
    if (matches(*node, line)) return node;
  }
  return nullptr;
}

/// Tries the node and its children, then its following and its preceding siblings, then its parent
/// and that one's siblings in the same way, and so on up to the top.
template <typename Node>
Node* search_from(Node* node, std::string_view line) {
  if (!is_open(node) || line.empty()) return nullptr;
  if (matches(*node, line)) return node;
  if (Node* const child = search_forwards(node->first_child(), line)) return child;
  for (; is_open(node); node = node->parent) {
    // On the way up this tests the parent itself first, then those after it. The children of
    // siblings are not entered.
    if (Node* const following = search_forwards(node, line)) return following;
    for (Node* preceding = node->previous; preceding; preceding = preceding->previous) {
      // A sibling without a template ends the whole search here, not just this level: the parents
      // are no longer tried.
      if (!is_open(preceding)) return nullptr;
      if (matches(*preceding, line)) return preceding;
    }
  }
  return nullptr;
}

void reset_clause_values(ClauseNode* clause) {
  for (; clause; clause = clause->next) {
    clause->seen = false;
    for (InputField* const field : clause->input.fields) field->value.clear();
    reset_clause_values(clause->first_child());
  }
}

std::string_view comment_template(const Model& model) {
  const SentenceNode* const comment = model.find_sentence("COMMENT");
  return comment ? comment->input.text : std::string_view();
}

}  // namespace

Recogniser::Recogniser(Model& model, host::TextReader& file, Writer& writer)
    : data_(file, comment_template(model)),
      writer_(writer),
      end_of_statement_(model.find_sentence(end_of_statement_name)),
      current_sentence_(model.first()) {}

const SentenceNode* Recogniser::recognize_line() {
  while (data_.read_data_line()) {
    SentenceNode* const sentence = match_sentence();
    if (!sentence) continue;
    // Set for the end sentence too, so the next search starts from there.
    current_sentence_ = sentence;
    // Clauses of an earlier statement would otherwise still count as seen and be written again.
    reset_clause_values(sentence->clauses.first());
    if (sentence == end_of_statement_) continue;
    if (sentence->end_reference) read_clauses(*sentence);
    return sentence;
  }
  return nullptr;
}

SentenceNode* Recogniser::match_sentence() {
  SentenceNode* const sentence = search_from(current_sentence_, data_.line());
  if (!sentence) return nullptr;
  writer_.break_step(*sentence);
  extract_values(sentence->input, data_);
  data_.drop_scanned();
  return sentence;
}

ClauseNode* Recogniser::match_clause(ClauseNode* current_clause) {
  ClauseNode* const clause = search_from(current_clause, data_.line());
  if (!clause) return nullptr;
  clause->seen = true;
  extract_values(clause->input, data_);
  data_.drop_scanned();
  return clause;
}

void Recogniser::read_clauses(const SentenceNode& sentence) {
  const std::string_view end = sentence.end_reference->input.text;
  ClauseNode* current_clause = sentence.clauses.first();
  // The end text is not taken off the line; the next `recognize_line` begins by reading another
  // line and so leaves it behind.
  while (!data_.line().starts_with(end)) {
    // A wildcard clause without fields matches but uses up nothing. Going by `progress`, not by
    // the match, moves on to the next line instead of matching the same one forever.
    const std::size_t before = data_.progress();
    if (ClauseNode* const clause = match_clause(current_clause)) current_clause = clause;
    // The line is done with once no clause uses up any of it.
    if (data_.progress() == before && !data_.read_data_line()) return;
  }
}

}  // namespace translator
