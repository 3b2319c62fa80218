#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace translator {

inline constexpr char quote = '\'';

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

/// The next run of characters between blanks and tabs; `position` is left just behind it. At a
/// line feed and at the end of the line the word is empty, however often it is asked for.
std::string_view next_word(std::string_view line, std::size_t& position);

/// A line read word by word. The line must outlive it.
class Words {
 public:
  explicit Words(std::string_view line) : line_(line) {}

  std::string_view next() { return next_word(line_, position_); }

  /// Like `next`, but "[...]" is one token: the text between the brackets, or "*" for none.
  std::string_view next_token();

 private:
  std::string_view line_;
  std::size_t position_ = 0;
};

/// The line's words, each followed by one blank.
std::string compact_line(std::string_view line);

/// The name in "[name]".
std::optional<std::string_view> bracket_name(std::string_view word);

}  // namespace translator
