#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "translator/model/model.h"

namespace translator {

enum class ModelKind { input, output };

/// The leading parts of "1.2.3" that are not 0, ten at most; none if the word holds anything but
/// digits and full stops.
std::vector<int> parse_level_number(std::string_view word);

/// Places a sentence in its model, and links an output sentence with the input sentence of its
/// name. None where the level numbers give it no place.
SentenceNode* connect_sentence(Rules& rules, ModelKind kind, std::unique_ptr<SentenceNode> sentence,
                               std::span<const int> level_numbers);

/// The same for a clause, among those of its sentence and of the sentence linked with that.
void connect_clause(SentenceNode& sentence, std::unique_ptr<ClauseNode> clause,
                    std::span<const int> level_numbers);

/// Applies the control file's BIND and MAP lines, once both models are loaded.
void load_binds(Rules& rules, std::span<const std::string> control_lines);

}  // namespace translator
