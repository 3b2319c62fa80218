#include "translator/model/pattern.h"

#include <algorithm>

namespace translator {
namespace {

/// One character of a pattern, or a run of it.
struct Element {
  /// None stands for any character.
  std::optional<char> character;
  /// The least length of a run; none for a single character.
  std::optional<std::size_t> least;

  bool accepts(char c) const { return !character || c == *character; }
};

bool starts_run(std::string_view pattern) {
  return pattern.starts_with('*') || pattern.starts_with('+');
}

Element take_element(std::string_view& pattern) {
  Element element;
  if (!starts_run(pattern)) {
    const bool escaped = pattern.size() > 1 && pattern.front() == '\\';
    if (escaped) pattern.remove_prefix(1);
    if (escaped || pattern.front() != '?') element.character = pattern.front();
    pattern.remove_prefix(1);
  }
  if (starts_run(pattern)) {
    element.least = pattern.front() == '+' ? 1 : 0;
    pattern.remove_prefix(1);
  }
  return element;
}

/// The length of the longest run that lets the rest of the pattern match, and of that rest.
std::optional<std::size_t> match_run(std::string_view text, const Element& run,
                                     std::string_view rest) {
  const auto end = std::ranges::find_if_not(text, [&](char c) { return run.accepts(c); });
  for (auto length = static_cast<std::size_t>(end - text.begin()) + 1; length-- > *run.least;) {
    if (rest.empty()) return length;
    if (const auto more = match_pattern_at(text.substr(length), rest)) return length + more;
  }
  return std::nullopt;
}

}  // namespace

std::size_t match_pattern_at(std::string_view text, std::string_view pattern) {
  std::size_t length = 0;
  for (; !pattern.empty(); ++length) {
    const bool at_end = length == text.size();
    if (at_end && pattern.find_first_not_of('?') == std::string_view::npos) break;
    const Element element = take_element(pattern);
    if (element.least) {
      const auto rest = match_run(text.substr(length), element, pattern);
      return rest ? length + *rest : 0;
    }
    if (at_end || !element.accepts(text[length])) return 0;
  }
  return length;
}

std::optional<PatternMatch> find_pattern(std::string_view text, std::string_view pattern) {
  for (std::size_t position = 0; position < text.size(); ++position) {
    const std::size_t length = match_pattern_at(text.substr(position), pattern);
    if (length > 0) return PatternMatch{position, length};
  }
  return std::nullopt;
}

}  // namespace translator
