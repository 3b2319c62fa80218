#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "translator/model/model.h"

namespace translator {

/// Writes output sentences, with the break headers and footers that open and close their groups.
class Writer {
 public:
  using Output = std::function<void(std::string_view text)>;

  Writer(const TranslatePairs& pairs, Output output) : pairs_(pairs), output_(std::move(output)) {}

  /// Writes the sentence, if any: its header, its template, its clauses and its end reference.
  void write_output_sentence(const SentenceNode* sentence);

  /// Writes the sentence that a recognised input sentence is connected with, if any.
  void write_translation(const SentenceNode& recognised);

  /// Closes the groups that a sentence just matched brings to an end.
  void break_step(const SentenceNode& matched);

  /// Closes every group, at the end of the input.
  void write_remaining_footers();

 private:
  bool needs_header(const SentenceNode& sentence) const;
  void write_stacked_footer();
  void write_clause(const ClauseNode* clause);
  void write_definition(const OutputTemplate& output);
  void write_block_sentence(const OutputTemplate& output);
  void write_template(const OutputTemplate& output, const std::string* block_text = nullptr);

  const TranslatePairs& pairs_;
  Output output_;
  /// Kept between definitions only for the sake of its capacity.
  std::string text_;
  /// The sentence whose run is under way.
  const SentenceNode* last_written_sentence_ = nullptr;
  /// The footer of that run, if its header is of the on-change kind.
  const SentenceNode* pending_footer_ = nullptr;
  /// The footer of the latest each-time header. Such groups do not nest.
  const SentenceNode* stacked_footer_ = nullptr;
};

}  // namespace translator
