/*
 * Leads the user through a form field by field, checking values on the way. fill_in repeats
 * leave_field, which calls the derived class's edit and check until the current field may be left,
 * and turns the resulting move into a step of field_. The editors and checks share that index, and
 * a refused check moves it to the field at fault.
 */
#include "support/field_form.h"

#include <algorithm>
#include <utility>

namespace support {
namespace {

template <typename Value>
KeyCode take(Input<Value> input, Value& value) {
  value = std::move(input.value);
  return input.key;
}

template <typename Edit>
KeyCode in_capitals(Forms& forms, Edit edit) {
  // Capitals are switched off afterwards whatever the setting was before, so these calls must not
  // be nested.
  forms.FM_SETUPPER(true);
  const KeyCode code = edit();
  forms.FM_SETUPPER(false);
  return code;
}

}  // namespace

FieldForm::FieldForm(Forms& forms, int message, FormLayout layout, const KeySet& pick_keys)
    : forms_(forms),
      layout_(std::move(layout)),
      message_(message),
      pick_keys_(pick_keys),
      exit_keys_(form_keys::exit | pick_keys) {}

void FieldForm::show() {
  forms_.FM_MESSAGE(message_);
  for (const FormField& field : layout_) forms_.FM_CLEARFIELD(field.at, field.length);
}

void FieldForm::show_field(int field, std::string_view text) {
  forms_.show_field(FM_FIELDDEF(layout_, field), text);
}

std::optional<Move> FieldForm::leave_field() {
  for (;;) {
    KeyCode code = edit();
    if (code == key::escape) return std::nullopt;
    if (code == key::f1) forms_.FM_HELP(message_);
    // A picked value is treated as if Enter had been pressed, so it has to pass the same check as
    // a typed one.
    if (pick_keys_.contains(code) && RP_PICKOBJECT()) code = key::enter;
    if (form_keys::backward.contains(code)) {
      left_backwards();
      return Move::backward;
    }
    if (form_keys::accepting.contains(code) && accept_fields(field_, field_)) {
      return code == key::f9 ? Move::finish : Move::forward;
    }
  }
}

bool FieldForm::accept_fields(int first, int last) {
  for (int field = first; field <= last; ++field) {
    if (const Refusal refusal = check(field)) {
      field_ = field;
      forms_.FM_ERROR(*refusal);
      return false;
    }
  }
  return true;
}

bool FieldForm::fill_in() {
  while (const auto move = leave_field()) {
    if (*move == Move::backward) {
      field_ = std::max(field_ - 1, 1);
    } else if (*move == Move::forward && field_ < last_field()) {
      ++field_;
    } else if (accept_fields(field_ + 1, last_field())) {
      // When field 2 of 5 is left with F9 it has passed its own check, so only 3 to 5 are checked
      // here; if 4 is refused, the loop goes on there. From the last field the range is empty and
      // passes.
      return true;
    }
  }
  return false;
}

KeyCode FieldForm::edit_name(std::string& name) {
  return take(forms_.FM_GETNAME(current().at, exit_keys_, name), name);
}

KeyCode FieldForm::edit_text(std::string& text) {
  return in_capitals(forms_, [&] { return edit_free_text(text); });
}

KeyCode FieldForm::edit_text(std::string& text, const KeySet& allowed) {
  return in_capitals(forms_, [&] {
    return take(forms_.FM_GETFIELD(current().at, exit_keys_, current().length, allowed, text),
                text);
  });
}

KeyCode FieldForm::edit_free_text(std::string& text) {
  return take(forms_.FM_GETTEXT(current().at, exit_keys_, current().length, text), text);
}

KeyCode FieldForm::edit_choice(char& choice, std::string_view choices) {
  return take(forms_.FM_GETCHOICE(current().at, exit_keys_, KeySet::of(choices), choice), choice);
}

}  // namespace support
