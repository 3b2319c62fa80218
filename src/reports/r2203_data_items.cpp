// R2203, the data inventory report.

#include "host/strings.h"
#include "reports/entity_list.h"
#include "reports/form.h"
#include "reports/program.h"

namespace reports {
namespace {

constexpr int form_message = 109;

// No group bounds this walk: it runs over the names in DSNAMES, so a data item with three names is
// reported three times in a report on all.
constexpr ReportPlan report_plan{
    .heading = {.indent = 7, .title = {32, "DATA INVENTORY"}, .date_column = 64},
    .block = {.reference_label = "Data Item Ref",
              .name_label = "Data Item Name",
              .continuation = {55, "Data Item Con"},
              .closing_line_ends = 1},
    .walk = {Set::DSNAMES, Walk::Of::whole_design, Walk::EndMessage::after_last_page},
};

/// The object of this report is one of the names of a data item.
constexpr database::Slot item_slot = slot::related;

// slot::object holds a name and item_slot the data item that owns it in DSLINKS; details and
// description come from the item, while the title carries the name.
class DataItemReport final : public Report {
 public:
  DataItemReport(Library& library, Design& design) : Report(library, design, report_plan) {}

  void list_entities(bool wanted) { with_entities_ = wanted; }

  /// A reference stands for the item's first name.
  Lookup find(std::string_view text) override {
    if (text.empty()) return {message::field_required};
    // Text that CO_CHECKREF accepts as a reference is looked up in DIREFS, other text as a name in
    // DSNAMES.
    const auto reference = support::CO_CHECKREF(text);
    if (!design_.found(reference ? design_.DML_FIND_KEY(Set::DIREFS, *reference)
                                 : design_.DML_FIND_KEY(Set::DSNAMES, text))) {
      return {message::unknown_data_item};
    }
    // A reference finds the item itself; stepping to its first name keeps the rule that
    // slot::object holds a name.
    if (reference) design_.require(design_.DML_FIND_FIRST_OF_CURRENT(Set::DSLINKS));
    design_.require(design_.DML_SAVE(slot::object));
    return {.name = design_.item(Item::DSNAME)};
  }

  std::optional<std::string> pick() override {
    return support::pick_from(
        library_.picks, {20, 0, 9, 79},
        {"DSNAMES", {{"DSNAME", 1, 7, 30, true}, {">DSLINKS DIREF", 1, 1, 5}}});
  }

 private:
  void RP_PRINTOBJECT() override {
    design_.require(design_.DML_FIND_OWNER_OF_SAVED(Set::DSLINKS, slot::object));
    // Saved because the sections below leave other records current and the description needs the
    // item as its owner.
    design_.require(design_.DML_SAVE(item_slot));
    const Record item = design_.value_of(design_.DML_GET_OWNER_RECORD(Set::DSLINKS));
    // Taken before print_synonyms, which moves DSLINKS through the other names of the item.
    const std::string name = current_name();

    page_.RP_HEADING();
    page_.begin_object({item[Item::DIREF], name});
    print_details(item);
    print_synonyms();
    if (with_entities_) print_entities();
    RP_DESCRIPTION(item_slot, "Data Item Description", 1);
    library_.listing.LP_NEWPAGE();
  }

  void print_details(const Record& item) {
    using namespace panel;
    page_.panel({{left, "Data Item Format", item[Item::DIFORMAT]}},
                {{left, "Length", host::pad_left(item[Item::DILENGTH], 5)},
                 {middle, "Picture", item[Item::DIPICT]},
                 {right, "Packed", item[Item::DIPACKED]}});
    page_.keep_together(height);
    page_.panel({{left, "Justified", item[Item::DIJUST]},
                 {middle, "Rounded", item[Item::DIROUND]},
                 {right, "Signed", item[Item::DISIGNED]}},
                {{left, "Validation Minimum", item[Item::DIVALMIN]},
                 {middle, "Validation Maximum", item[Item::DIVALMAX]}});
  }

  // Lists the names of the item except the one in the title, or adds a line end when there is no
  // other.
  void print_synonyms() {
    const auto print_title = [this] {
      page_.end_lines();
      page_.label(panel::left, "Synonyms");
      page_.end_lines(2);
    };
    page_.keep_together(2);
    print_title();
    bool any = false;
    for_each_name([&] {
      // The saved object is the name being reported; this return passes over that name and the
      // walk goes on.
      if (design_.found(design_.DML_COMPARE_SAVED(slot::object))) return;
      if (page_.keep_together(1)) print_title();
      page_.value(panel::left, current_name());
      page_.end_lines();
      any = true;
    });
    if (!any) page_.end_lines();
  }

  // Gathers the uses under all names of the item, not just the reported one: the outer walk goes
  // through DSLINKS and the inner one through EDISYN. A name without uses prints nothing.
  void print_entities() {
    EntityList list(page_);
    page_.keep_together(7);
    print_entities_title(list);
    for_each_name([&] {
      const bool used = design_.found(design_.DML_FIND_FIRST_OF_CURRENT(Set::EDISYN));
      for_each_member(Set::EDISYN, used, [&] { print_use(list); });
    });
  }

  void print_entities_title(EntityList& list) {
    page_.end_lines();
    page_.label(1, "Entities Using this Data Item");
    page_.end_lines(2);
    list.print_labels();
  }

  void print_use(EntityList& list) {
    // The use has to be read before the find that makes its entity current, because marks and
    // qualifier are printed from it afterwards.
    const Record use = design_.value_of(design_.DML_GET_RECORD());
    design_.require(design_.DML_FIND_OWNER(Set::EDIORDER));
    const auto entity = ListedEntity::read(design_, {});

    if (page_.keep_together(3)) print_entities_title(list);
    list.begin_line(entity);
    print_usage_marks(15, use);
    list.end_line(entity);
    if (use[Item::EIQUAL].empty()) return;
    page_.value(EntityList::name_column, '{' + use[Item::EIQUAL] + '}');
    page_.end_lines();
  }

  template <typename Visit>
  void for_each_name(Visit visit) {
    // Uses require where other walks use found, as an item is expected to have at least one name;
    // hence also the fixed true below.
    design_.require(design_.DML_FIND_FIRST(Set::DSLINKS));
    for_each_member(Set::DSLINKS, true, visit);
  }

  std::string current_name() {
    return design_.value_of(design_.DML_GET_MEMBER_ITEM(Item::DSNAME, Set::DSLINKS));
  }

  bool with_entities_ = false;
};

/// Asks for all data items or one, for the one, and whether to list the entities that use it.
class DataItemForm final : public Form {
 public:
  DataItemForm(Library& library, Design& design, DataItemReport& report)
      : Form(library, design, report, form_message,
             support::FM_LAYOUT("02,04,06", "53,24,53", "01,30,01", "01,00,01"),
             {support::key::f2}),
        data_items_(report) {}

  // A report on all ends the form. A report on one comes back to it with the name emptied for the
  // next item, until Esc.
  void RP_DRIVER() override {
    show();
    while (fill_in_and_recheck()) {
      // Handed over before either kind of print, since the report reads the flag while printing.
      data_items_.list_entities(entities_choice_ == 'Y');
      if (all_objects()) return report_.RP_PRINTALL("");
      report_.RP_PRINTONE("");
      design_.CO_SETDEFAULT(object_name_, support::default_key::data_item);
      object_text_.clear();
      field_ = name_field;
    }
  }

 private:
  // Numbered from 1 in the order of the layout, as accept_choices puts the number from
  // FM_CHECKREQUIRED straight into field_.
  enum : int { choice_field = 1, name_field, entities_field };

  support::KeyCode edit() override {
    if (field_ == name_field) return edit_name(object_text_);
    return edit_choice(field_ == choice_field ? choice_ : entities_choice_, yes_or_no);
  }

  /// Every field offers the list of names.
  bool RP_PICKOBJECT() override {
    const auto chosen = report_.pick();
    if (!chosen) return false;
    object_text_ = *chosen;
    show_field(name_field, object_text_);
    return true;
  }

  Refusal check(int field) override {
    if (field == name_field) return RP_CHECKOBJECT();
    return support::RP_CHECKCHAR(field == choice_field ? choice_ : entities_choice_, yes_or_no);
  }

  /// The name's field is passed over unless the choice is N. False after Esc.
  bool fill_in_and_recheck() {
    while (const auto move = leave_field()) {
      follow_choice();
      // With N the order is choice, name, entities; with Y or a blank it is choice, entities.
      // Forward from entities, like a move that is neither forward nor backward, goes on to the
      // final checks.
      const bool skip_name = choice_ != 'N';
      if (move == Move::backward) {
        field_ = field_ == entities_field && !skip_name ? name_field : choice_field;
      } else if (move == Move::forward && field_ != entities_field) {
        field_ = field_ == choice_field && !skip_name ? name_field : entities_field;
      } else if (accept_name() && accept_choices()) {
        return true;
      }
    }
    return false;
  }

  /// Y hides a name but keeps it, so that it is refused when the report is to start.
  void follow_choice() {
    // Acting on a change alone keeps a name already typed from being replaced by the default
    // whenever a field is left.
    if (!choice_has_changed()) return;
    if (all_objects()) {
      show_field(name_field, "");
    } else {
      offer_default(name_field, support::default_key::data_item);
    }
  }

  bool accept_name() {
    const Refusal refusal = RP_CHECKOBJECT();
    if (!refusal) return true;
    // An unknown item leaves the cursor in its field; other refusals lead to the name.
    if (refusal != message::unknown_data_item) field_ = name_field;
    forms_.FM_ERROR(*refusal);
    return false;
  }

  bool accept_choices() {
    // The middle entry is fixed at true because accept_name has dealt with the name before.
    const int missing =
        forms_.FM_CHECKREQUIRED({choice_ != ' ', true, entities_choice_ != ' '}, layout_);
    if (missing == support::Forms::all_filled) return true;
    field_ = missing;
    return false;
  }

  DataItemReport& data_items_;
  char entities_choice_ = ' ';
};

void drive(Library& library, Design& design) {
  DataItemReport report(library, design);
  DataItemForm(library, design, report).RP_DRIVER();
}

constexpr Program r2203{"PROGRAM_TAIL", drive};

}  // namespace
}  // namespace reports

int main(int argc, char** argv) { return reports::run<reports::r2203>(argc, argv); }
