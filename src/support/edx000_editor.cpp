/*
 * Edits a single field on the screen, for text and for whole numbers. ED_EDIT loads the text into
 * an EditBuffer, then redraws the field and reads a key in turn until an exit key arrives; the
 * buffer makes each change or refuses it, which sounds as a beep. The number routines repeat
 * ED_EDIT until the text converts, handing the rejected text and cursor back for another try.
 */
#include "support/edx000_editor.h"

#include <algorithm>
#include <limits>

#include "support/stx000_strings.h"

namespace support {
namespace {

constexpr KeySet editing_keys{key::backspace, key::enter,     key::ctrl_backspace,
                              key::left,      key::right,     key::insert,
                              key::del,       key::ctrl_left, key::ctrl_right};

/// The characters in a field, always as many as it is wide, and the cursor among them.
class EditBuffer {
 public:
  EditBuffer(std::string_view text, int width, int position)
      : characters_(fit(text, std::max(width, 1))) {
    // Position counts from 1, so 3 puts the cursor at index 2. With 0 it goes behind the text, and
    // move_to holds it on the last cell when the text fills the field.
    move_to(position <= 0 || text.empty() ? text.size() : static_cast<std::size_t>(position - 1));
  }

  /// Carries out an editing key; false when it cannot be done.
  bool ED_KEY(KeyCode code) {
    switch (code) {
      case key::backspace:
        return erase_before_cursor(1);
      case key::ctrl_backspace:
        // The count is copied before cursor_ changes: in ABCDE with the cursor at 3, the cursor
        // goes to 0 and DE is left, followed by three blanks.
        return erase_before_cursor(cursor_);
      case key::del:
        erase(1);
        return true;
      case key::left:
        // Without the test for 0 the unsigned index would wrap, and move_to would throw the cursor
        // to the last cell.
        return cursor_ > 0 && move_to(cursor_ - 1);
      case key::right:
        return move_to(cursor_ + 1);
      case key::ctrl_left:
        return move_to(0);
      case key::ctrl_right:
        if (const auto used = ST_TRIM(characters_, Trim::trailing).size(); used > 0) move_to(used);
        return true;
      default:
        return true;
    }
  }

  /// Types a character; false when there is no room to insert it.
  bool ED_CHAR(char character, bool inserting) {
    if (inserting) {
      // Inserting pushes the last cell out, so that cell must be blank: X typed at index 1 of "AB
      // " gives "AXB ".
      if (characters_.back() != ' ') return false;
      characters_.pop_back();
      characters_.insert(cursor_, 1, character);
    } else {
      characters_[cursor_] = character;
    }
    touched_ = true;
    move_to(cursor_ + 1);
    return true;
  }

  const std::string& characters() const { return characters_; }
  int cursor() const { return static_cast<int>(cursor_); }
  bool touched() const { return touched_; }

 private:
  /// False when the field ends first.
  bool move_to(std::size_t index) {
    cursor_ = std::min(index, characters_.size() - 1);
    return cursor_ == index;
  }

  bool erase_before_cursor(std::size_t count) {
    if (cursor_ == 0) return false;
    cursor_ -= count;
    erase(count);
    return true;
  }

  void erase(std::size_t count) {
    // The blanks added at the end make up for the characters taken out, which keeps the width
    // constant.
    characters_.erase(cursor_, count).append(count, ' ');
    touched_ = true;
  }

  std::string characters_;
  std::size_t cursor_ = 0;
  bool touched_ = false;
};

bool within(Limits limits, std::int64_t value) {
  return (limits.minimum == 0 && limits.maximum == 0) ||
         (value >= limits.minimum && value <= limits.maximum);
}

}  // namespace

TextInput FieldEditor::ED_EDIT(const EditField& field, const KeySet& allowed, const KeySet& exit,
                               std::string_view text, int position) {
  EditBuffer buffer(text, field.width, position);
  const auto next_key = [&, keys = editing_keys | allowed | exit] {
    screen_.DS_WRITESTRING(field.at, field.attribute, buffer.characters());
    screen_.DS_SETCURSOR({field.at.row, field.at.column + buffer.cursor()});
    return keyboard_.KB_GETKEY(keys);
  };
  const auto carry_out = [&](KeyCode code) {
    if (editing_keys.contains(code)) return buffer.ED_KEY(code);
    return code != key::escape && buffer.ED_CHAR(static_cast<char>(code), keyboard_.inserting());
  };

  KeyCode code = next_key();
  // Exit keys are tested before editing keys, so Enter ends the edit when it is in both sets and
  // does nothing when it is only an editing key.
  for (; !exit.contains(code); code = next_key()) {
    if (!carry_out(code)) screen_.DS_BEEP();
  }

  std::string value(text);
  if (code == key::escape) {
    screen_.DS_WRITESTRING(field.at, field.attribute, fit(text, field.width));
  } else {
    value = ST_TRIM(buffer.touched() ? buffer.characters() : text, Trim::both);
  }
  return {code, value, buffer.cursor() + 1, value.empty()};
}

template <typename Number>
Input<Number> FieldEditor::edit_number(const EditField& field, Limits limits, const KeySet& exit,
                                       Number value, int position, Number blank) {
  constexpr KeySet allowed = characters::digits | KeySet::of(" -");
  TextInput typed{.value = value == blank ? "" : std::to_string(value), .position = position};
  for (;; screen_.DS_BEEP()) {
    typed = ED_EDIT(field, allowed, exit, typed.value, typed.position);
    if (typed.key == key::escape) return {typed.key, value, typed.position, value == blank};
    // An empty field is accepted with Enter too, without a look at the limits.
    if (typed.empty) return {typed.key, blank, typed.position, true};
    // Blank serves as the lower bound: -32767 to 32767 for ED_GETINT, 0 to 65535 for ED_GETWORD. A
    // typed 0 in a word field equals blank_word, and only the empty flag tells the two apart.
    const auto number = whole_number(typed.value, blank, std::numeric_limits<Number>::max());
    if (number && (typed.key != key::enter || within(limits, *number))) {
      return {typed.key, static_cast<Number>(*number), typed.position, false};
    }
  }
}

Input<std::int16_t> FieldEditor::ED_GETINT(const EditField& field, Limits limits,
                                           const KeySet& exit, std::int16_t value, int position) {
  return edit_number(field, limits, exit, value, position, blank_integer);
}

Input<std::uint16_t> FieldEditor::ED_GETWORD(const EditField& field, Limits limits,
                                             const KeySet& exit, std::uint16_t value,
                                             int position) {
  return edit_number(field, limits, exit, value, position, blank_word);
}

}  // namespace support
