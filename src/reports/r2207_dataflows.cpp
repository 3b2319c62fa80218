// R2207, the dataflow inventory report.

#include "reports/group_forms.h"
#include "reports/program.h"

namespace reports {
namespace {

constexpr GroupFormPlan form_plan{
    .message = 155,
    .columns = "29,29,29",
    .lengths = "30,01,30",
    .group_window = {20, 24, 9, 56},
    .pick_keys = {support::key::f2, support::key::f3, support::key::f4}};

constexpr ReportPlan report_plan{
    .heading = {.indent = 7,
                .title = {30, "DATAFLOW INVENTORY"},
                .date_column = 65,
                .selection_label = "DFD Set",
                .selection_column = 16},
    .block = {.reference_label = "Dataflow Ref",
              .name_label = "Dataflow Name",
              .type_label = "Dataflow Type",
              .continuation = {69, "Dataflow Con"},
              .closing_line_ends = 1},
    .walk = {Set::FLOWS},
};

constexpr database::Slot instance_slot = slot::related;
constexpr int end_reference_column = 12;
constexpr int end_name_column = 36;

// slot::object holds the dataflow and instance_slot one of its instances, from which the process
// and both ends are reached.
class DataflowReport final : public Report {
 public:
  DataflowReport(Library& library, Design& design) : Report(library, design, report_plan) {}

  Lookup find(std::string_view text) override {
    return support::find_member(design_, support::dataflows, text, slot::group, slot::object);
  }

  std::optional<std::string> pick() override {
    support::enter_group(design_, Set::FLOWS, slot::group);
    return support::pick_from(library_.picks, {20, 18, 9, 61},
                              {"FLOWS", {{"IONAME", 1, 7, 30, true}, {"IOREF", 1, 1, 5}}});
  }

 private:
  void open_one() override { page_.RP_HEADING(); }

  /// The first dataflow follows the heading, however long it is.
  bool open_all() override {
    page_.RP_HEADING();
    // Printed without make_room. The result is false when this was the sole dataflow, and then the
    // loop of RP_PRINTALL prints nothing more.
    return print_and_advance();
  }

  void make_room() override {
    // Places DFINSTS at this dataflow for the count; without instances the count is 0 and needed
    // is 5.
    first_member(Set::DFINSTS, slot::object);
    const std::int64_t instances = design_.value_of(design_.DML_COUNT_MEMBERS(Set::DFINSTS));
    const std::int64_t needed = instances * 4 + 5;
    // With 60 lines to a page, 11 instances give 49, and 49 + 8 is below 60, so 50 lines are asked
    // for. With 12 the sum is 53 + 8 = 61, and least_room is asked for instead.
    const bool fits = needed + heading_allowance < library_.listing.state().lines_per_page;
    page_.need(fits ? needed + 1 : least_room);
  }

  void RP_PRINTOBJECT() override {
    const Record flow = object_record();
    page_.begin_object({flow[Item::IOREF], flow[Item::IONAME], flow[Item::IOTYPE]});
    for_each_member(Set::DFINSTS, first_member(Set::DFINSTS, slot::object),
                    [this] { print_instance(); });
  }

  void print_instance() {
    // Saved because the process and the two ends are different owners of the same instance, and
    // finding one of them moves away from it.
    design_.require(design_.DML_SAVE(instance_slot));
    page_.keep_together(5);
    page_.end_lines();
    design_.require(design_.DML_FIND_OWNER_OF_SAVED(Set::FLOWON, instance_slot));
    const ObjectTitle process = read_process();
    page_.fields({{6, "On Process Ref", process.reference}, {26, "On Process Name", process.name}});
    page_.end_lines(2);
    // The extra line end is printed when keep_together answers true, ahead of the two ends.
    if (page_.keep_together(8)) page_.end_lines();
    print_end(Set::FLOWFROM, "From");
    print_end(Set::FLOWTO, "To");
  }

  void print_end(Set end, const std::string& side) {
    design_.require(design_.DML_FIND_OWNER_OF_SAVED(end, instance_slot));
    // An end may be a process, a data store or an external, and the type of the owner decides
    // which items can be read. Type names fill eight characters, so the blank in "DFDPROC " is
    // part of the comparison. For another type nothing but the line ends is printed.
    const std::string type = design_.value_of(design_.DML_GET_OWNER_TYPE(end));
    if (type == "DFDPROC ") {
      print_named_end(side + " Process", read_process());
    } else if (type == "DATASTOR") {
      print_named_end(side + " Data Store",
                      {design_.item(Item::DATASREF), design_.item(Item::DASNAME)});
    } else if (type == "EXSOURCE") {
      // An external is printed without a reference; its name goes to the name column, in line with
      // the names of other ends.
      page_.fields({{end_name_column, side + " External Name", design_.item(Item::EXNAME)}});
    }
    page_.end_lines(2);
  }

  void print_named_end(const std::string& label, const ObjectTitle& end) {
    page_.fields({{end_reference_column, label + " Ref", end.reference},
                  {end_name_column, label + " Name", end.name}});
  }

  /// Of the current process.
  ObjectTitle read_process() {
    // The name lies in the owner under DFDNPR, so the reference has to be read before the find
    // leaves the process.
    std::string reference = design_.item(Item::DDPREF);
    design_.require(design_.DML_FIND_OWNER(Set::DFDNPR));
    return {std::move(reference), design_.item(Item::DFDPNAME)};
  }
};

void drive(Library& library, Design& design) {
  DataflowReport report(library, design);
  DfdSetForm(library, design, report, form_plan, DfdSetForm::Found::stays_as_typed).RP_DRIVER();
}

constexpr Program r2207{"PROGLIST", drive};

}  // namespace
}  // namespace reports

int main(int argc, char** argv) { return reports::run<reports::r2207>(argc, argv); }
