#pragma once

#include <string>
#include <string_view>

#include "reports/report.h"
#include "support/field_form.h"

namespace reports {

using support::Move;

inline constexpr std::string_view yes_or_no = "YN";

/// What the forms of all reports have in common: a field that asks whether to report on all
/// objects, and one for the object otherwise.
class Form : public support::FieldForm {
 public:
  /// Shows the form and prints reports, until Esc or the end of a report on all objects.
  virtual void RP_DRIVER() = 0;

 protected:
  Form(Library& library, Design& design, Report& report, int message, support::FormLayout layout,
       const support::KeySet& pick_keys);

  bool all_objects() const { return choice_ == 'Y'; }
  Refusal RP_CHECKOBJECT();

  /// Whether the choice differs from what it was at the last call.
  bool choice_has_changed();
  /// Puts a stored default into the object's field, if it still names an object.
  void offer_default(int field, std::string_view key);

  Library& library_;
  Design& design_;
  Report& report_;
  /// Y for all objects, N for one, a blank at first.
  char choice_ = ' ';
  std::string object_text_;
  /// What the last check found for that text.
  std::string object_name_;

 private:
  char previous_choice_ = ' ';
};

}  // namespace reports
