#pragma once

#include <string_view>

#include "host/text_file.h"
#include "translator/engine/input_data.h"
#include "translator/engine/writer.h"
#include "translator/model/model.h"

namespace translator {

/// The sentence that every input model must have. It is recognised, but never written.
inline constexpr std::string_view end_of_statement_name = "EOS";

/// Finds the input sentence of each statement and fills its fields. The model's tree is a grammar:
/// the sentence recognised last decides which sentences are in reach.
class Recogniser {
 public:
  /// The writer is told of each sentence before its values replace those of the one before.
  Recogniser(Model& model, host::TextReader& file, Writer& writer);

  /// The sentence of the next statement; none at the end of the file.
  const SentenceNode* recognize_line();

 private:
  SentenceNode* match_sentence();
  ClauseNode* match_clause(ClauseNode* current_clause);
  void read_clauses(const SentenceNode& sentence);

  InputData data_;
  Writer& writer_;
  const SentenceNode* end_of_statement_;
  SentenceNode* current_sentence_;
};

}  // namespace translator
