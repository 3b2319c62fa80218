/*
 * Writes output sentences and decides when their headers and footers appear. `break_step` comes at
 * each match, before the new values arrive, and writes the footers that have come due;
 * `write_translation` then writes the connected sentence, headers first. Three pointers carry the
 * state between calls: the sentence written last, the footer awaiting a change and the footer
 * awaiting the next each-time sentence.
 */
#include "translator/engine/writer.h"

#include <vector>

#include "translator/engine/field_text.h"
#include "translator/model/words.h"

namespace translator {
namespace {

constexpr std::string_view block1_indent = "         ";
constexpr std::string_view block2_indent = "       - ";

/// A block's rows with their quotes and hyphens, as its output field wants them.
std::vector<std::string> dressed_rows(const FieldPosition& block, const TranslatePairs& pairs) {
  // The rows "AB" and "CD" become 'AB'- and 'CD' for block1, 'AB' and 'CD' for another block, and
  // 'AB and CD' when quoted, which later join to 'ABCD'.
  const FieldFlags flags = block.field->flags;
  std::vector<std::string> rows;
  for (const std::string_view row : block.field->input->rows()) rows.emplace_back(row);
  for (std::string& row : rows) {
    const bool first = &row == &rows.front();
    const bool last = &row == &rows.back();
    if (is_block(flags) || (flags == FieldFlags::quoted && first)) row.insert(0, 1, quote);
    if (is_block(flags) || (flags == FieldFlags::quoted && last)) row += quote;
    // The rows are copies, so the input keeps its own. The hyphen is added afterwards and stays
    // untranslated.
    if (block.marks.translate) pairs.translate_characters(row);
    if (flags == FieldFlags::block1 && !last) row += '-';
  }
  return rows;
}

}  // namespace

void Writer::write_translation(const SentenceNode& recognised) {
  if (!recognised.connected) return;
  write_output_sentence(recognised.connected);
  // Set after writing: `needs_header` compares with it, and an earlier change would suppress the
  // header of an on-change sentence.
  last_written_sentence_ = recognised.connected;
}

void Writer::break_step(const SentenceNode& matched) {
  const SentenceNode* const last = last_written_sentence_;
  const SentenceNode* const next = matched.connected;
  // A matched sentence with no output counts as a change too. Forgetting the last sentence below
  // lets the same one start with its header again.
  if (pending_footer_ && last && last != next && last->break_mode == BreakMode::on_change) {
    write_output_sentence(pending_footer_);
    pending_footer_ = nullptr;
    last_written_sentence_ = nullptr;
  }
  if (next && next->break_mode == BreakMode::each_time) {
    // The footer of the previous each-time sentence has to go out before its slot is taken.
    write_stacked_footer();
    stacked_footer_ = next->break_footer;
  }
}

void Writer::write_remaining_footers() {
  write_output_sentence(std::exchange(pending_footer_, nullptr));
  write_stacked_footer();
}

void Writer::write_stacked_footer() {
  write_output_sentence(std::exchange(stacked_footer_, nullptr));
}

bool Writer::needs_header(const SentenceNode& sentence) const {
  return sentence.break_mode == BreakMode::each_time ||
         (sentence.break_mode == BreakMode::on_change && &sentence != last_written_sentence_);
}

// Headers and end references form chains of any length, which recursion could not follow.
void Writer::write_output_sentence(const SentenceNode* sentence) {
  // If S needs header H1, H1 needs H0 and H0 needs none, S and H1 are stacked, H0 is written, then
  // H1 and S come off the stack. A popped sentence skips the header test, which would stack it
  // again.
  std::vector<const SentenceNode*> awaiting_header;
  while (sentence || !awaiting_header.empty()) {
    for (; sentence && needs_header(*sentence); sentence = sentence->break_header) {
      awaiting_header.push_back(sentence);
    }
    if (!sentence) {
      sentence = awaiting_header.back();
      awaiting_header.pop_back();
      if (sentence->break_mode == BreakMode::on_change) pending_footer_ = sentence->break_footer;
    }
    write_definition(sentence->output);
    write_clause(sentence->clauses.first());
    sentence = sentence->end_reference;
  }
}

void Writer::write_clause(const ClauseNode* clause) {
  for (; clause; clause = clause->next) {
    // Skipping a clause skips its children too. One without a connected input clause is written
    // regardless.
    if (clause->connected && !clause->connected->seen) continue;
    write_definition(clause->output);
    write_clause(clause->first_child());
  }
}

void Writer::write_definition(const OutputTemplate& output) {
  const InputField* const first = output.fields.empty() ? nullptr : output.fields[0].field->input;
  if (first && is_block(first->flags)) {
    write_block_sentence(output);
  } else {
    write_template(output);
  }
}

void Writer::write_block_sentence(const OutputTemplate& output) {
  const FieldFlags flags = output.fields[0].field->flags;
  const std::vector<std::string> rows = dressed_rows(output.fields[0], pairs_);
  // A block without rows drops the template's fixed text as well.
  if (rows.empty()) return;

  std::string in_template = rows.front();
  std::string further_lines;
  for (const std::string& row : std::span(rows).subspan(1)) {
    if (is_block(flags)) {
      further_lines += flags == FieldFlags::block1 ? block1_indent : block2_indent;
      further_lines += row + '\n';
    } else {
      in_template += row;
    }
  }
  write_template(output, &in_template);
  output_(further_lines);
}

void Writer::write_template(const OutputTemplate& output, const std::string* block_text) {
  text_.clear();
  for (std::size_t k = 0; k < output.pieces.size(); ++k) {
    text_ += output.pieces[k];
    // Fields stand between pieces, so none follows the last: two pieces and one field give piece,
    // field, piece. `block_text` replaces the first field alone.
    if (k + 1 == output.pieces.size() || k >= output.fields.size()) continue;
    if (k == 0 && block_text) {
      text_ += *block_text;
    } else {
      append_field_text(text_, output.fields[k], pairs_);
    }
  }
  output_(text_);
}

}  // namespace translator
