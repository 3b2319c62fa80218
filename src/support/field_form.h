#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/fmx000_forms.h"

namespace support {

/// The keys that work alike in every form.
namespace form_keys {
inline constexpr KeySet forward{key::tab, key::enter, key::down};
inline constexpr KeySet backward{key::shift_tab, key::up};
/// These get past a field only when its value is in order.
inline constexpr KeySet accepting = forward | KeySet{key::f9};
/// These end the edit of any field.
inline constexpr KeySet exit = accepting | backward | KeySet{key::escape, key::f1};
}  // namespace form_keys

/// The message that says why a field's value will not do; none when it is accepted.
using Refusal = std::optional<int>;

/// Where the key that ended a field leads.
enum class Move { backward, forward, finish };

/// The way through a form whose fields, counted from 1, are checked as the user leaves them.
class FieldForm {
 public:
  FieldForm(const FieldForm&) = delete;
  FieldForm& operator=(const FieldForm&) = delete;
  virtual ~FieldForm() = default;

 protected:
  /// The message is the form's text; its help screen is the next one.
  FieldForm(Forms& forms, int message, FormLayout layout, const KeySet& pick_keys = {});

  /// Edits the current field and gives the key that ended that.
  virtual KeyCode edit() = 0;
  /// Offers the current field's list; true when something was chosen.
  virtual bool RP_PICKOBJECT() { return false; }
  virtual Refusal check(int field) = 0;
  /// A field that is left backwards is checked too, though never refused.
  virtual void left_backwards() { check(field_); }
  virtual int last_field() const { return static_cast<int>(layout_.size()); }

  /// Shows the form's text and its fields, empty.
  void show();
  void show_field(int field, std::string_view text);

  /// Stays in the current field, with help and pick lists, until it is accepted or left backwards.
  /// None after Esc.
  std::optional<Move> leave_field();

  /// Checks the fields in turn. The first that is refused becomes current, with its message.
  bool accept_fields(int first, int last);

  /// Goes from field to field until the last is accepted; false after Esc.
  bool fill_in();

  // Editors of the current field. Letters arrive as capitals, except in `edit_free_text`.
  KeyCode edit_name(std::string& name);
  KeyCode edit_text(std::string& text);
  KeyCode edit_text(std::string& text, const KeySet& allowed);
  KeyCode edit_free_text(std::string& text);
  KeyCode edit_choice(char& choice, std::string_view choices);

  Forms& forms_;
  FormLayout layout_;
  int field_ = 1;

 private:
  const FormField& current() const { return FM_FIELDDEF(layout_, field_); }

  int message_;
  KeySet pick_keys_;
  KeySet exit_keys_;
};

}  // namespace support
