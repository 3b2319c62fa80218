#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace translator {

/// The length that the pattern matches at the start of the text; 0 counts as no match.
///
/// '?' is any character, and a backslash takes the meaning from the character after it. '*' makes
/// the character before it a run of none or more, '+' of one or more; with no character before
/// them they are runs of any characters.
std::size_t match_pattern_at(std::string_view text, std::string_view pattern);

struct PatternMatch {
  std::size_t position;
  std::size_t length;
};

/// The first place at which the pattern matches.
std::optional<PatternMatch> find_pattern(std::string_view text, std::string_view pattern);

}  // namespace translator
