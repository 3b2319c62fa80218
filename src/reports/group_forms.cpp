#include "reports/group_forms.h"

#include <utility>

namespace reports {

namespace default_key = support::default_key;

GroupForm::GroupForm(Library& library, Design& design, Report& report, const GroupFormPlan& plan,
                     support::GroupKind kind, support::SetList list)
    : Form(library, design, report, plan.message,
           support::FM_LAYOUT("02,04,06", plan.columns, plan.lengths, "00,00,00"), plan.pick_keys),
      plan_(plan),
      kind_(kind),
      list_(std::move(list)) {}

support::KeyCode GroupForm::edit() {
  if (field_ == group_field) return edit_name(group_name_);
  return field_ == choice_field ? edit_choice(choice_, yes_or_no) : edit_object();
}

bool GroupForm::RP_PICKOBJECT() {
  if (field_ == choice_field) return false;
  const bool group = field_ == group_field;
  const auto chosen =
      group ? support::pick_from(library_.picks, plan_.group_window, list_) : report_.pick();
  if (!chosen) return false;
  (group ? group_name_ : object_text_) = *chosen;
  show_field(field_, *chosen);
  return true;
}

Refusal GroupForm::check(int field) {
  if (field == group_field) return RP_CHECKSELECTION();
  return field == choice_field ? support::RP_CHECKCHAR(choice_, yes_or_no) : RP_CHECKOBJECT();
}

Refusal GroupForm::RP_CHECKSELECTION() {
  return support::find_group(design_, kind_, group_name_, slot::group, plan_.steps);
}

void GroupForm::print() {
  if (all_objects()) {
    report_.RP_PRINTALL(group_name_);
  } else {
    report_.RP_PRINTONE(group_name_);
  }
}

void GroupForm::ask_for_next_object() {
  object_text_.clear();
  field_ = object_field;
}

DfdSetForm::DfdSetForm(Library& library, Design& design, Report& report, const GroupFormPlan& plan,
                       Found found)
    : GroupForm(library, design, report, plan, support::dfd_sets, support::dfd_set_list()),
      found_(found) {}

void DfdSetForm::RP_DRIVER() {
  show();
  group_name_ = design_.CO_GETDEFAULT(default_key::dfd_set);
  show_field(group_field, group_name_);
  while (fill_in_and_recheck()) {
    design_.CO_SETDEFAULT(group_name_, default_key::dfd_set);
    print();
    if (all_objects()) return;
    ask_for_next_object();
  }
}

Refusal DfdSetForm::check(int field) {
  const Refusal refusal = GroupForm::check(field);
  if (!refusal && field == object_field && !all_objects() && found_ == Found::shows_name) {
    object_text_ = object_name_;
    show_field(object_field, object_text_);
  }
  return refusal;
}

/// At the end every field is checked once more. False after Esc.
bool DfdSetForm::fill_in_and_recheck() {
  while (const auto move = leave_field()) {
    if (move == Move::backward && field_ == group_field) continue;
    forms_.FM_CLEARAREA(20, 0, 9, 79);  // where the pick lists stand
    const bool last = field_ == object_field || (field_ == choice_field && all_objects());
    if (move == Move::backward) {
      --field_;
    } else if (move == Move::forward && !last) {
      ++field_;
    } else if (accept_fields(group_field, object_field)) {
      return true;
    }
  }
  return false;
}

LdsForm::LdsForm(Library& library, Design& design, Report& report, const GroupFormPlan& plan,
                 std::string_view object_key)
    : GroupForm(library, design, report, plan, support::lds_diagrams, support::lds_diagram_list()),
      object_key_(object_key) {}

void LdsForm::RP_DRIVER() {
  show();
  group_name_ = design_.CO_GETDEFAULT(default_key::lds);
  if (RP_CHECKSELECTION()) {
    group_name_.clear();
    design_.not_shown(default_key::lds);
  }
  show_field(group_field, group_name_);
  while (fill_in()) {
    print();
    design_.begin_defaults();
    design_.CO_SETDEFAULT(group_name_, default_key::lds);
    if (!all_objects()) design_.CO_SETDEFAULT(object_name_, object_key_);
    design_.end_defaults();
    if (all_objects()) return;
    ask_for_next_object();
  }
}

Refusal LdsForm::check(int field) {
  if (field == choice_field && choice_has_changed()) {
    if (all_objects()) {
      object_text_.clear();
      show_field(object_field, "");
    } else {
      offer_default(object_field, object_key_);
    }
  }
  return GroupForm::check(field);
}

}  // namespace reports
