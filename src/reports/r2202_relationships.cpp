// R2202, the relationship description report.

#include "reports/group_forms.h"
#include "reports/program.h"

namespace reports {
namespace {

constexpr GroupFormPlan form_plan{
    .message = 96, .columns = "32,32,32", .lengths = "30,01,30", .group_window = {20, 24, 9, 55}};

constexpr ReportPlan report_plan{
    .heading = {.indent = 4,
                .title = {26, "RELATIONSHIP DESCRIPTION"},
                .date_column = 65,
                .selection_label = "LDS",
                .selection_column = 6},
    .block = {.reference_label = "Relationship Ref",
              .name_label = "Relationship Name",
              .continuation = {55, "Relationship Con"},
              .closing_line_ends = 1},
    .walk = {Set::RELNAMES},
};

/// N for no group, Y for the first, then the characters from '0' on.
std::string exclusion_group(int group) {
  // Groups 0 and 1 give N and Y, 2 gives '0', 11 gives '9' and 15 gives '='. The remainder keeps
  // the index inside the 16 marks, so 16 gives N again.
  constexpr std::string_view marks = "NY0123456789:;<=";
  return {marks[static_cast<std::size_t>(group) % marks.size()]};
}

// RP_PRINTOBJECT prints the heading and ends the page itself, so a report on all needs none of the
// hooks for objects that share pages.
class RelationshipReport final : public Report {
 public:
  RelationshipReport(Library& library, Design& design) : Report(library, design, report_plan) {}

  Lookup find(std::string_view text) override {
    return support::find_member(design_, support::relationships, text, slot::group, slot::object);
  }

  std::optional<std::string> pick() override {
    support::enter_group(design_, Set::RELNAMES, slot::group);
    return support::pick_from(library_.picks, {20, 0, 9, 79},
                              {"RELNAMES",
                               {{"RENAME", 1, 7, 30, true},
                                {"REREF", 1, 1, 5},
                                {"{Master ", 1, 40, 8},
                                {">RELFROM ENNAME", 1, 47, 31},
                                {"{Detail ", 2, 40, 8},
                                {">RELTO ENNAME", 2, 47, 31}}});
  }

 private:
  void RP_PRINTOBJECT() override {
    using namespace panel;
    // Read before print_end moves on to the entities; the panels further down still print from
    // this record.
    const Record link = object_record();
    page_.RP_HEADING();
    page_.begin_object({link[Item::REREF], link[Item::RENAME]});
    // The owner in RELFROM is the master entity and the owner in RELTO the detail; both are
    // reached from the same relationship.
    print_end(Set::RELFROM, "Master");
    print_end(Set::RELTO, "Detail");
    // Asked for again before the second panel, so that a page break falls between the panels and
    // not inside one.
    page_.keep_together(height);
    page_.panel({{left, "Role", link[Item::REROLE]},
                 {middle, "Optional", link[Item::REOPTION]},
                 {right, "One-to-one", link[Item::REONEONE]}},
                {{left, "Master Excl. Group", exclusion_group(link.number(Item::REMASGRP))},
                 {middle, "Detail Excl. Group", exclusion_group(link.number(Item::REDETGRP))}});
    page_.keep_together(height);
    page_.panel({{left, "Minimum Vol", link[Item::REVOLMIN]},
                 {middle, "Maximum Vol", link[Item::REVOLMAX]},
                 {right, "Average Vol", link[Item::REVOLAVG]}},
                {{left, "Vol Comment", link[Item::REVOLCOM]}});
    RP_DESCRIPTION(slot::object, "Relationship Description", 1);
    library_.listing.LP_NEWPAGE();
  }

  // Starts from the relationship in slot::object and not from the current record, since the first
  // call leaves an entity current and the second still has to reach the other end.
  void print_end(Set end, const std::string& side) {
    design_.require(design_.DML_FIND_OWNER_OF_SAVED(end, slot::object));
    page_.panel_row({{panel::left, side + " Ref", design_.item(Item::ENREF)},
                     {panel::middle, side + " Name", design_.item(Item::ENNAME)}});
  }
};

void drive(Library& library, Design& design) {
  // The report is declared before the form that refers to it, and lives until RP_DRIVER has
  // returned.
  RelationshipReport report(library, design);
  LdsForm(library, design, report, form_plan, support::default_key::relationship).RP_DRIVER();
}

constexpr Program r2202{"PROG_TAIL", drive};

}  // namespace
}  // namespace reports

int main(int argc, char** argv) { return reports::run<reports::r2202>(argc, argv); }
