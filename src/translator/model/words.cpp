/*
 * Cuts lines into words by moving a position forward, so that repeated calls walk through a line
 * without changing it.
 */
#include "translator/model/words.h"

#include <algorithm>

namespace translator {

std::string_view next_word(std::string_view line, std::size_t& position) {
  std::size_t start = std::min(position, line.size());
  while (start < line.size() && is_blank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !is_blank(line[end]) && line[end] != '\n') ++end;
  position = end;
  return line.substr(start, end - start);
}

std::string_view Words::next_token() {
  const std::string_view word = next();
  if (!word.starts_with('[')) return word;
  // For "[a b] c" the word is "[a" and the position 2, so start is 1, end is 4 and the token is "a
  // b".
  const std::size_t start = position_ - word.size() + 1;
  const std::size_t end = std::min(line_.find(']', start), line_.size());
  // Without a closing bracket this lies one past the end of the line, which next_word cuts back.
  position_ = end + 1;
  return word.starts_with("[]") ? "*" : line_.substr(start, end - start);
}

std::string compact_line(std::string_view line) {
  std::string compacted;
  Words words(line);
  for (auto word = words.next(); !word.empty(); word = words.next()) {
    compacted.append(word).append(" ");
  }
  return compacted;
}

std::optional<std::string_view> bracket_name(std::string_view word) {
  if (word.size() < 3 || !word.starts_with('[') || !word.ends_with(']')) return std::nullopt;
  return word.substr(1, word.size() - 2);
}

}  // namespace translator
