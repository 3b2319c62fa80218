/*
 * Compiles the lines of a message source into the index and records of the message file.
 * Compiler::take_line sorts each line: it defines a colour, opens a template or a message, joins
 * the open template, or becomes a statement of the open message. Statements turn into actions or
 * cells of text, which join the message's last record where they fit. It is one pass, so a colour
 * or a template must be defined before a message uses it. At the end, when the size of each
 * message is known, file() numbers the records.
 */
#include "support/message_source.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "host/code_page.h"
#include "host/strings.h"
#include "support/dsx000_screen.h"
#include "support/message_records.h"
#include "support/stx000_strings.h"

namespace support {
namespace {

using Words = std::vector<std::string_view>;

/// The colours of a line that names none, and of what stands between brackets.
constexpr std::string_view usual_colour = "text";
constexpr std::string_view marked_colour = "key";

struct ActionSyntax {
  std::string_view name;
  ActionCode code;
  /// A letter for each number: r is a row, c a column, n a count of answer letters.
  std::string_view numbers;
};

constexpr std::array<ActionSyntax, 13> action_syntax{{
    {"clear-window", ActionCode::clear_window, "rcrc"},
    {"clear-row", ActionCode::clear_row, "r"},
    {"clear-rest-of-row", ActionCode::clear_rest_of_row, "rc"},
    {"clear-rest-of-screen", ActionCode::clear_rest_of_screen, "rc"},
    {"clear-screen", ActionCode::clear_screen, ""},
    {"bell", ActionCode::bell, ""},
    {"show-cursor", ActionCode::show_cursor, ""},
    {"hide-cursor", ActionCode::hide_cursor, ""},
    {"move-cursor", ActionCode::move_cursor, "rc"},
    {"save-cursor", ActionCode::save_cursor, ""},
    {"restore-cursor", ActionCode::restore_cursor, ""},
    {"clear-hint", ActionCode::clear_hint, ""},
    {"answers", ActionCode::option_data, "n"},
}};

/// Every character that the screen can show, by its UTF-8.
std::map<std::string, char, std::less<>> screen_characters() {
  std::map<std::string, char, std::less<>> characters;
  for (int code = 1; code <= UINT8_MAX; ++code) {
    const auto character = static_cast<char>(code);
    characters.emplace(host::to_utf8({&character, 1}), character);
  }
  return characters;
}

class Compiler {
 public:
  // The line is counted before anything else, so blank lines and remarks count in the line numbers
  // of refusals. The three keywords are looked for first and so work while a template is open too;
  // a line that starts with one never joins the template.
  void take_line(std::string_view line) {
    ++line_number_;
    line = host::trim(line, blanks);
    if (line.empty() || line.starts_with('#')) return;
    const Words words = host::words(line, blanks);
    if (words[0] == "colour") return define_colour(words);
    if (words[0] == "template") return begin_template(words);
    if (words[0] == "message") return begin_message(words);
    if (template_ != nullptr) {
      // Statements are stored unchecked. A mistake in one comes to light when a message uses the
      // template, and is reported at the line of that use.
      template_->emplace_back(line);
    } else if (message_ == nullptr) {
      refuse("this line belongs to no message");
    } else if (const auto used = templates_.find(words[0]);
               used != templates_.end() && line.find('|') == std::string_view::npos) {
      // A template's name goes before an action's of the same name. The rest of the line, blanks
      // included, is one argument.
      expand(used->second, host::trim_left(line.substr(words[0].size()), blanks));
    } else {
      take_statement(line);
    }
  }

  std::string file() const {
    MessageIndex index;
    std::string records;
    // The index takes records 1 to 82, so a first message of three records gets 83 to 85 and the
    // next one starts at 86. The map yields the messages by number, whatever their order in the
    // source.
    int last = index_records;
    for (const auto& [number, message] : messages_) {
      const int first = last + 1;
      last += static_cast<int>(message.size());
      if (last > INT16_MAX) refuse("the messages take more records than the file can number");
      index.at(static_cast<std::size_t>(number - 1)) = {first, last};
      for (const MessageRecord& record : message) records += encode_record(record);
    }
    return encode_index(index) + records;
  }

 private:
  [[noreturn]] void refuse(const std::string& reason) const {
    throw MessageSourceError(line_number_, reason);
  }

  int number(std::string_view word, const std::string& what, int lowest, int highest) const {
    if (const auto value = whole_number(word, lowest, highest)) return static_cast<int>(*value);
    refuse(what + " must be from " + std::to_string(lowest) + " to " + std::to_string(highest));
  }

  int row(std::string_view word) const { return number(word, "a row", 0, host::screen_rows - 1); }

  int colour(std::string_view name) const {
    const auto found = colours_.find(name);
    if (found == colours_.end()) refuse("there is no colour '" + std::string(name) + "'");
    return found->second;
  }

  /// The colour that a statement's words name from `used` on.
  int closing_colour(const Words& words, std::size_t used) const {
    // `used` counts the words already taken: in "5 title|Hello" it is 1, and words[1] names the
    // colour. With no word left the usual colour applies, which the source must have defined as
    // well.
    if (words.size() > used + 1) refuse("'" + std::string(words.back()) + "' is a word too many");
    return colour(words.size() > used ? words[used] : usual_colour);
  }

  void define_colour(const Words& words) {
    if (words.size() < 3) refuse("a colour needs a name and an entry");
    colours_[std::string(words[1])] = number(words[2], "an entry", 0, entry::count - 1);
  }

  void begin_template(const Words& words) {
    if (words.size() < 2) refuse("a template needs a name");
    const auto [place, is_new] = templates_.try_emplace(std::string(words[1]));
    if (!is_new) refuse("there is a template of this name already");
    // A map's elements stay where they are when others are added, so this pointer and message_
    // remain valid.
    template_ = &place->second;
  }

  void begin_message(const Words& words) {
    const auto [place, is_new] = messages_.try_emplace(
        number(words.size() > 1 ? words[1] : "", "a message's number", 1, message_count));
    if (!is_new) refuse("there is a message of this number already");
    message_ = &place->second;
    template_ = nullptr;
    next_row_ = 0;
  }

  void expand(const std::vector<std::string>& statements, std::string_view argument) {
    // Works on copies, since the template may be used again with another argument. The first $ of
    // each statement is replaced. The result does not pass through take_line, so a template cannot
    // call another.
    for (std::string statement : statements) {
      if (const auto mark = statement.find('$'); mark != std::string::npos) {
        statement.replace(mark, 1, argument);
      }
      take_statement(statement);
    }
  }

  void take_statement(std::string_view line) {
    const std::size_t bar = line.find('|');
    const Words words = host::words(line.substr(0, bar), blanks);
    if (bar == std::string_view::npos) return add_action(words);

    // A leading number sets the row; without one the text goes on the row below the last. An empty
    // text adds no record but still moves on, so a lone bar skips a row.
    const bool has_row = !words.empty() && host::is_digit(words[0].front());
    if (has_row) next_row_ = row(words[0]);
    add_row(closing_colour(words, has_row ? 1 : 0), in_code_page(line.substr(bar + 1)));
    ++next_row_;
  }

  void add_action(const Words& words) {
    const std::string name(words.empty() ? "" : words[0]);
    const auto syntax = std::ranges::find(action_syntax, name, &ActionSyntax::name);
    if (syntax == action_syntax.end()) refuse("'" + name + "' is no action and no template");
    const std::size_t count = syntax->numbers.size();
    // For "clear-row 5 title" the count is 1: words[1] is the row and words[2], at count + 1, the
    // colour.
    if (words.size() <= count) refuse("'" + name + "' lacks a number");

    ScreenAction action{syntax->code, {}, closing_colour(words, count + 1)};
    for (std::size_t n = 0; n < count; ++n) {
      const std::string_view word = words[n + 1];
      if (syntax->numbers[n] == 'n') {
        // Stored in the last place, where Messages::MS_ASK looks for it; 26 stands for the letters
        // A to Z.
        action.parameters.back() = number(word, "the count of answers", 1, 26);
      } else if (syntax->numbers[n] == 'r') {
        action.parameters.at(n) = row(word);
      } else {
        action.parameters.at(n) = number(word, "a column", 0, host::screen_columns - 1);
      }
    }

    // The action joins the last record while that holds actions and has room. A fifth action, or
    // one that follows text, opens a new record, which keeps the order of the source.
    auto* const open = message_->empty() ? nullptr : std::get_if<ActionRecord>(&message_->back());
    if (open != nullptr && open->size() < actions_per_record) {
      open->push_back(action);
    } else {
      message_->emplace_back(ActionRecord{action});
    }
  }

  std::string in_code_page(std::string_view utf8) const {
    std::string text;
    while (!utf8.empty()) {
      // A UTF-8 character is its first byte and the bytes of the form 10xxxxxx after it: é, C3 A9,
      // has length 2. The result has one byte for each character, so add_row can count columns by
      // bytes.
      std::size_t length = 1;
      while (length < utf8.size() && (utf8[length] & 0xC0) == 0x80) ++length;
      const auto found = characters_.find(utf8.substr(0, length));
      if (found == characters_.end()) {
        refuse("the screen cannot show '" + std::string(utf8.substr(0, length)) + "'");
      }
      text += found->second;
      utf8.remove_prefix(length);
    }
    return text;
  }

  /// Leading blanks only give the column: what stands there on the screen stays.
  void add_row(int entry, std::string_view text) {
    const std::size_t indent = std::min(text.find_first_not_of(' '), text.size());
    Position at{next_row_, static_cast<int>(indent)};
    bool marked = false;
    for (std::size_t n = indent; n < text.size(); ++n) {
      // "[[" stands for a plain "[" and is looked for first. Single brackets take no column: in "
      // [Esc] Quit", Esc stands at columns 2 to 4 in the marked colour, and the rest goes on from
      // column 5 in the line's own.
      const bool doubled = text.substr(n, 2) == "[[";
      if (!doubled && text[n] == (marked ? ']' : '[')) {
        marked = !marked;
        continue;
      }
      if (doubled) ++n;
      add_cell(at, marked ? colour(marked_colour) : entry, text[n]);
      ++at.column;
    }
    if (marked) refuse("a bracket is not closed");
  }

  void add_cell(Position at, int entry, char character) {
    if (!on_screen(at)) refuse("the text leaves the screen");
    auto* const open = message_->empty() ? nullptr : std::get_if<TextRecord>(&message_->back());
    // A record grows while colour and row stay the same and the cell follows directly: after 4
    // characters from column 10, the next must be at 14. A 41st character starts a new record.
    if (open != nullptr && open->entry == entry && open->text.size() < record_text_capacity &&
        open->at.row == at.row && open->at.column + std::ssize(open->text) == at.column) {
      open->text += character;
    } else {
      message_->emplace_back(TextRecord{at, entry, {character}});
    }
  }

  const std::map<std::string, char, std::less<>> characters_ = screen_characters();
  std::map<std::string, int, std::less<>> colours_;
  std::map<std::string, std::vector<std::string>, std::less<>> templates_;
  std::map<int, std::vector<MessageRecord>> messages_;
  /// What the lines are being added to; a template comes before a message.
  std::vector<std::string>* template_ = nullptr;
  std::vector<MessageRecord>* message_ = nullptr;
  int line_number_ = 0;
  int next_row_ = 0;
};

}  // namespace

std::string compile_messages(const std::vector<std::string>& lines) {
  Compiler compiler;
  for (const std::string& line : lines) compiler.take_line(line);
  return compiler.file();
}

}  // namespace support
