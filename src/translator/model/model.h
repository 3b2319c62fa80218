#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "translator/model/fields.h"
#include "translator/model/translate_pairs.h"
#include "translator/model/tree.h"

namespace translator {

/// How the text of an input definition is recognised and read.
struct InputTemplate {
  /// What a line begins with. An empty one matches nothing.
  std::string text;
  /// The text holds lower-case letters, which are wild cards.
  bool wildcard = false;
  std::vector<InputField*> fields;
};

struct FieldPosition {
  const OutputField* field;
  FieldMarks marks;
};

/// How the text of an output definition is written.
struct OutputTemplate {
  /// The fixed text; between two pieces stands the next field.
  std::vector<std::string> pieces;
  std::vector<FieldPosition> fields;
};

/// A definition has the template of its own model; the other stays empty.
struct Definition {
  InputTemplate input;
  OutputTemplate output;
};

struct ClauseNode : Definition, Branch<ClauseNode> {
  /// Of an output clause: the input clause without which it is not written.
  const ClauseNode* connected = nullptr;
  /// Of an input clause: it occurred when its sentence was last recognised. Until that sentence
  /// is first recognised the clause counts as seen.
  bool seen = true;
};

enum class BreakMode { none, on_change, each_time };

/// References lead only to sentences that were defined earlier, so they never form a circle.
struct SentenceNode : Definition, Branch<SentenceNode> {
  Tree<ClauseNode> clauses;
  /// The sentence of the other model that this one translates into or from.
  const SentenceNode* connected = nullptr;
  /// In the input model the line that ends the clauses; in the output model what follows them.
  const SentenceNode* end_reference = nullptr;
  BreakMode break_mode = BreakMode::none;
  const SentenceNode* break_header = nullptr;
  const SentenceNode* break_footer = nullptr;

  const ClauseNode* find_clause(std::string_view wanted) const { return clauses.find(wanted); }
};

struct Model : Tree<SentenceNode> {
  SentenceNode* find_sentence(std::string_view name) const { return find(name); }
};

/// All that the control file and its two models say.
struct Rules {
  Fields fields;
  Model input;
  Model output;
  TranslatePairs translate_pairs;
};

}  // namespace translator
