#pragma once

#include <string>
#include <string_view>

#include "host/text_file.h"
#include "translator/model/words.h"

namespace translator {

enum class GroupKind {
  application,
  global_records,
  responses,
  functions,
  valid,
  menu,
  using_records,
  tasks,
  filler,
  dialog,
  map,
  other,
  end_of_file,
};

/// The statements of the sorted file: of each line the text from its first slash on, with a blank
/// in the place of the line end. What stands before the slash has served the sort.
class Statements {
 public:
  explicit Statements(host::TextReader& file) : file_(file) { read_group_line(); }

  /// Moves on to the next statement.
  void read_group_line();

  GroupKind kind() const { return kind_; }
  std::string_view text() const { return text_; }

 private:
  host::TextReader& file_;
  std::string text_;
  GroupKind kind_ = GroupKind::end_of_file;
};

/// A statement's words after its group word.
Words operands(std::string_view statement);

/// Appends the word and a blank, which an empty word gets too.
void append_word(std::string& line, std::string_view word);

/// Appends all further words and the empty one that ends them.
void append_rest(std::string& line, Words& words, std::string_view (Words::*next)() = &Words::next);

/// The last four digits, right-aligned.
std::string format_count(std::size_t count);

}  // namespace translator
