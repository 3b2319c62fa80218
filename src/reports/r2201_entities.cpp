// R2201, the entity description report.

#include "host/strings.h"
#include "reports/group_forms.h"
#include "reports/program.h"

namespace reports {
namespace {

constexpr GroupFormPlan form_plan{
    .message = 94, .columns = "29,29,29", .lengths = "30,01,30", .group_window = {20, 24, 9, 55}};

// The walk keeps its defaults, so a report on all covers the entities of the selected group and
// shows its closing message before LP_ENDREPORT.
constexpr ReportPlan report_plan{
    .heading = {.indent = 8,
                .title = {31, "ENTITY DESCRIPTION"},
                .date_column = 65,
                .selection_label = "LDS",
                .selection_column = 6},
    .block = {.reference_label = "Entity Ref",
              .name_label = "Entity Name",
              .continuation = {55, "Entity Con"},
              .closing_line_ends = 2},
    .walk = {Set::ENTITIES},
};

constexpr int left = 8;
constexpr int middle = 32;
constexpr int right = 56;
constexpr int format_column = 40;

// An entity begins with a heading and ends with a new page, so the hooks for objects that share
// pages keep their defaults.
class EntityReport final : public Report {
 public:
  EntityReport(Library& library, Design& design) : Report(library, design, report_plan) {}

  Lookup find(std::string_view text) override {
    return support::find_member(design_, support::entities, text, slot::group, slot::object);
  }

  std::optional<std::string> pick() override {
    support::enter_group(design_, Set::ENTITIES, slot::group);
    return support::pick_from(library_.picks, {20, 21, 9, 59},
                              {"ENTITIES", {{"ENNAME", 1, 7, 30, true}, {"ENREF", 1, 1, 5}}});
  }

 private:
  void RP_PRINTOBJECT() override {
    const Record entity = object_record();
    page_.RP_HEADING();
    page_.begin_object({entity[Item::ENREF], entity[Item::ENNAME]});
    print_volumetrics(entity);
    // An entity that owns a relationship in RELTO is its detail, so the master is the owner in
    // RELFROM; the second call swaps the two sets.
    print_related("Masters", Set::RELTO, Set::RELFROM);
    print_related("Details", Set::RELFROM, Set::RELTO);
    print_data_items();
    RP_DESCRIPTION(slot::object, "Entity Description", 0);
    library_.listing.LP_NEWPAGE();
  }

  void print_volumetrics(const Record& entity) {
    page_.fields({{left, "Entity Vol. Period", entity[Item::ENVOLPER]},
                  {middle, "Entity Vol No. of recs.", entity[Item::ENRECS]}});
    page_.end_lines(2);
    page_.fields({{left, "Entity Vol Insertions", entity[Item::ENINS]},
                  {middle, "Entity Vol Amendments", entity[Item::ENAMEND]},
                  {right, "Entity Vol Deletions", entity[Item::ENDELETE]}});
  }

  /// The entities at the far end of the relationships that this one owns in `near_end`.
  void print_related(const std::string& title, Set near_end, Set far_end) {
    const auto print_labels = [&] {
      page_.end_lines(2);
      page_.labels({{left, title + " Ref"}, {middle, title + " Name"}});
      page_.end_lines(2);
    };
    const bool any = first_member(near_end, slot::object);
    // The labels take four line ends and the first row one more, hence 5 when there is a member to
    // keep with them.
    page_.keep_together(any ? 5 : 4);
    print_labels();
    for_each_member(near_end, any, [&] {
      // The member is a relationship; its owner in far_end is the entity whose name and reference
      // make up the row.
      design_.require(design_.DML_FIND_OWNER(far_end));
      const std::string name = design_.item(Item::ENNAME);
      const std::string reference = design_.item(Item::ENREF);
      if (page_.keep_together(1)) print_labels();
      page_.value(left, reference);
      page_.value(middle, name);
      page_.end_lines();
    });
  }

  void print_data_items() {
    const bool any = first_member(Set::EDIORDER, slot::object);
    page_.keep_together(any ? 6 : 4);
    print_data_item_labels();
    for_each_member(Set::EDIORDER, any, [this] { print_data_item(); });
  }

  void print_data_item_labels() {
    page_.end_lines();
    page_.labels(
        {{left, "Data Item Name"}, {format_column, "Data Item Format"}, {65, "Data Item Length"}});
    page_.end_lines(2);
  }

  // Climbs from the use of an item to its name through EDISYN, and from there to the data item
  // through DSLINKS. The fields of one record have to be read before the next find moves on to
  // another.
  void print_data_item() {
    const Record use = design_.value_of(design_.DML_GET_RECORD());
    design_.require(design_.DML_FIND_OWNER(Set::EDISYN));
    const std::string name = design_.item(Item::DSNAME);
    design_.require(design_.DML_FIND_OWNER(Set::DSLINKS));
    const std::string length = design_.item(Item::DILENGTH);
    const std::string format = design_.item(Item::DIFORMAT);

    if (page_.keep_together(2)) print_data_item_labels();
    // K falls in column 1, a one-letter code with its brackets in 2 to 4 and O in 5, clear of the
    // name that begins in column 8.
    print_usage_marks(1, use);
    page_.value(left, qualified(name, use[Item::EIQUAL]));
    page_.value(format_column, format);
    page_.value(74, host::pad_left(length, 5));
    page_.end_lines();
    page_.value(left, use[Item::EIUSAGE]);
    page_.end_lines();
  }

  /// A qualifier that would crowd the format is left out.
  static std::string qualified(const std::string& name, const std::string& qualifier) {
    constexpr std::size_t room = 30;
    // The 2 stands for the braces: a name of 20 characters takes a qualifier of 8, as 20 + 8 + 2
    // is 30, but not one of 9. A full 30 from column 8 ends at 37, before the format at 40.
    if (qualifier.empty() || name.size() + qualifier.size() + 2 > room) return name;
    return name + '{' + qualifier + '}';
  }
};

void drive(Library& library, Design& design) {
  EntityReport report(library, design);
  LdsForm(library, design, report, form_plan, support::default_key::entity).RP_DRIVER();
}

// Has to stay an object with static storage, because run takes it by reference as a template
// argument.
constexpr Program r2201{"PS", drive};

}  // namespace
}  // namespace reports

int main(int argc, char** argv) { return reports::run<reports::r2201>(argc, argv); }
