#include "translator/formatter/statements.h"

#include <array>
#include <utility>

#include "host/strings.h"

namespace translator {
namespace {

constexpr std::array<std::pair<std::string_view, GroupKind>, 11> group_words{{
    {"/APPL ", GroupKind::application},
    {"/GLOBAL-RECORDS ", GroupKind::global_records},
    {"/RESPONSES ", GroupKind::responses},
    {"/FUNCTIONS ", GroupKind::functions},
    {"/VALID ", GroupKind::valid},
    {"/MENU ", GroupKind::menu},
    {"/USING-RECORDS ", GroupKind::using_records},
    {"/TASKS ", GroupKind::tasks},
    {"/FILLER ", GroupKind::filler},
    {"/DIALOG ", GroupKind::dialog},
    {"/MAP ", GroupKind::map},
}};

GroupKind kind_of(std::string_view statement) {
  for (const auto& [word, kind] : group_words) {
    if (statement.starts_with(word)) return kind;
  }
  return GroupKind::other;
}

}  // namespace

void Statements::read_group_line() {
  while (const auto line = file_.read_piece(std::string::npos)) {
    const std::size_t slash = line->find('/');
    if (slash == std::string::npos) continue;
    text_.assign(*line, slash);
    if (text_.back() == '\n') text_.back() = ' ';
    kind_ = kind_of(text_);
    return;
  }
  kind_ = GroupKind::end_of_file;
}

Words operands(std::string_view statement) {
  Words words(statement);
  words.next();
  return words;
}

void append_word(std::string& line, std::string_view word) {
  line += word;
  line += ' ';
}

void append_rest(std::string& line, Words& words, std::string_view (Words::*next)()) {
  std::string_view word;
  do {
    word = (words.*next)();
    append_word(line, word);
  } while (!word.empty());
}

std::string format_count(std::size_t count) {
  return host::pad_left(std::to_string(count % 10000), 4);
}

}  // namespace translator
