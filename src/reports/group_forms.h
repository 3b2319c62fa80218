#pragma once

#include <string>
#include <string_view>

#include "reports/form.h"

/// The two forms that ask for a group, for all or one, and for the one object.
namespace reports {

struct GroupFormPlan {
  int message;
  /// The lists that FM_LAYOUT takes.
  std::string_view columns;
  std::string_view lengths;
  support::Frame group_window;
  support::KeySet pick_keys{support::key::f2};
  support::GroupSteps steps{};
};

class GroupForm : public Form {
 protected:
  enum : int { group_field = 1, choice_field, object_field };

  GroupForm(Library& library, Design& design, Report& report, const GroupFormPlan& plan,
            support::GroupKind kind, support::SetList list);

  support::KeyCode edit() override;
  bool RP_PICKOBJECT() override;
  Refusal check(int field) override;
  virtual support::KeyCode edit_object() = 0;

  Refusal RP_CHECKSELECTION();
  void print();
  /// Makes the object's field current and empty.
  void ask_for_next_object();

  std::string group_name_;

 private:
  GroupFormPlan plan_;
  support::GroupKind kind_;
  support::SetList list_;
};

/// For the objects of a DFD set. Its default is shown unchecked and stored before each report.
class DfdSetForm final : public GroupForm {
 public:
  /// Whether an object's field shows its name once it has been found by its reference.
  enum class Found { stays_as_typed, shows_name };

  DfdSetForm(Library& library, Design& design, Report& report, const GroupFormPlan& plan,
             Found found);
  void RP_DRIVER() override;

 private:
  support::KeyCode edit_object() override { return edit_text(object_text_); }
  Refusal check(int field) override;
  bool fill_in_and_recheck();

  Found found_;
};

/// For the objects of an LDS diagram. It offers only defaults that are still valid, the object's
/// too, and stores them after each report.
class LdsForm final : public GroupForm {
 public:
  LdsForm(Library& library, Design& design, Report& report, const GroupFormPlan& plan,
          std::string_view object_key);
  void RP_DRIVER() override;

 private:
  support::KeyCode edit_object() override { return edit_name(object_text_); }
  Refusal check(int field) override;
  int last_field() const override { return all_objects() ? choice_field : object_field; }

  std::string_view object_key_;
};

}  // namespace reports
