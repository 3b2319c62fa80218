#include "reports/form.h"

#include <utility>

namespace reports {

Form::Form(Library& library, Design& design, Report& report, int message,
           support::FormLayout layout, const support::KeySet& pick_keys)
    : FieldForm(library.forms, message, std::move(layout), pick_keys),
      library_(library),
      design_(design),
      report_(report) {}

Refusal Form::RP_CHECKOBJECT() {
  if (all_objects()) return object_text_.empty() ? Refusal{} : message::object_with_all;
  Lookup lookup = report_.find(object_text_);
  object_name_ = std::move(lookup.name);
  return lookup.refusal;
}

bool Form::choice_has_changed() { return std::exchange(previous_choice_, choice_) != choice_; }

void Form::offer_default(int field, std::string_view key) {
  object_text_ = design_.CO_GETDEFAULT(key);
  if (RP_CHECKOBJECT()) object_text_.clear();
  show_field(field, object_text_);
}

}  // namespace reports
