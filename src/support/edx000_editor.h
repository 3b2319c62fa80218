#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/dsx000_screen.h"
#include "support/kbx000_keyboard.h"

namespace support {

/// What came of editing a field. After Esc the value is the one that the edit began with.
template <typename Value>
struct Input {
  /// The key that ended the edit.
  KeyCode key = 0;
  Value value{};
  /// The cursor's place in the field, from 1. Pass it to the next edit to go on there; 0 starts
  /// behind the text.
  int position = 0;
  bool empty = false;
};

using TextInput = Input<std::string>;

struct EditField {
  Position at;
  int width;
  Attribute attribute;
};

/// No range is checked when both are 0.
struct Limits {
  int minimum = 0;
  int maximum = 0;
};

/// Edits one field on one row, until one of the exit keys is pressed.
class FieldEditor {
 public:
  /// The values that stand for an empty field.
  static constexpr std::int16_t blank_integer = -32767;
  static constexpr std::uint16_t blank_word = 0;

  FieldEditor(Screen& screen, Keyboard& keyboard) : screen_(screen), keyboard_(keyboard) {}

  /// The text comes back without blanks at its ends. One that is longer than the field comes back
  /// whole unless the user changes it.
  TextInput ED_EDIT(const EditField& field, const KeySet& allowed, const KeySet& exit,
                    std::string_view text, int position = 0);

  /// Only Enter checks the limits.
  Input<std::int16_t> ED_GETINT(const EditField& field, Limits limits, const KeySet& exit,
                                std::int16_t value, int position = 0);
  Input<std::uint16_t> ED_GETWORD(const EditField& field, Limits limits, const KeySet& exit,
                                  std::uint16_t value, int position = 0);

 private:
  /// The blank value is also the lowest.
  template <typename Number>
  Input<Number> edit_number(const EditField& field, Limits limits, const KeySet& exit, Number value,
                            int position, Number blank);

  Screen& screen_;
  Keyboard& keyboard_;
};

}  // namespace support
