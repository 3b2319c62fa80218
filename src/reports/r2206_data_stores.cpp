// R2206, the cross reference of data stores and entities.

#include "reports/entity_list.h"
#include "reports/group_forms.h"
#include "reports/program.h"

namespace reports {
namespace {

/// Each database step of this program has an error code of its own.
namespace step {
constexpr support::GroupSteps dfd_set{.find = 1, .save = 2};
constexpr support::StoreSteps store{.enter_references = 6,
                                    .enter_names = 7,
                                    .by_reference = 3,
                                    .by_name = 4,
                                    .read_name = 5,
                                    .save = 8};
constexpr int first_entity = 9;
constexpr ListedEntity::Steps entity{.name = 10, .reference = 11, .lds = 12, .lds_name = 13};
constexpr int next_entity = 14;
constexpr int restore_store = 15;
constexpr int read_store = 16;
// The walk restores the same slot as object_record does, so both carry restore_store as their
// code.
constexpr Walk::Steps walk{
    .first = 17, .save_first = 18, .restore = restore_store, .next = 21, .save_next = 22};
constexpr int first_to_count = 19;
constexpr int count_entities = 20;
constexpr int list_references = 25;
constexpr int list_names = 26;
constexpr int attach = 29;
}  // namespace step

constexpr support::Frame list_window{20, 8, 9, 71};

constexpr GroupFormPlan form_plan{.message = 151,
                                  .columns = "32,32,32",
                                  .lengths = "30,01,20",
                                  .group_window = list_window,
                                  .steps = step::dfd_set};

constexpr ReportPlan report_plan{
    .heading = {.indent = 8,
                .title = {23, "DATA STORE/ENTITY CROSS REFERENCE"},
                .date_column = 64,
                .selection_label = "DFD Set",
                .selection_column = 17},
    .block = {.reference_label = "Data Store Ref",
              .name_label = "Data Store Name",
              .type_label = "Data Store Type",
              .continuation = {73, "DS Con"},
              .closing_line_ends = 2},
    .walk = {Set::DSTORES, Walk::Of::group, Walk::EndMessage::after_last_page, step::walk},
};

// Stores share pages: the heading is printed by open_one or open_all, and make_room asks for space
// before each store of a report on all.
class DataStoreReport final : public Report {
 public:
  DataStoreReport(Library& library, Design& design)
      : Report(library, design, report_plan),
        stores_(design, slot::group, slot::object, step::store) {}

  Lookup find(std::string_view text) override { return stores_.find(text); }

  std::optional<std::string> pick() override {
    support::enter_group(design_, Set::DSTORES, slot::group, step::list_references);
    support::enter_group(design_, Set::DASNAMES, slot::group, step::list_names);
    auto name = support::pick_from(library_.picks, list_window, support::data_store_list());
    // The finder is told of the chosen name, which open_one clears once a report on one begins.
    if (name) stores_.take_as_name(*name);
    return name;
  }

 private:
  void open_one() override {
    stores_.take_as_name("");  // the form comes back empty
    page_.RP_HEADING();
  }

  bool open_all() override {
    page_.RP_HEADING();
    return true;
  }

  /// A store that fits on one page is not split.
  void make_room() override {
    // The result is not needed: the call places DSENXRF at this store for the count, and a store
    // without entities counts 0.
    first_member(Set::DSENXRF, slot::object, step::first_to_count);
    const std::int64_t entities =
        design_.value_of(design_.DML_COUNT_MEMBERS(Set::DSENXRF), step::count_entities);
    // The 8 is for the lines of a store besides its entities. On a page of 60 lines, 44 entities
    // need 52 and just fit with the 8 of the heading; 45 do not, so the 10 lines of least_room are
    // asked for and the store may run on over the page end.
    const std::int64_t needed = entities + 8;
    const bool fits = needed + heading_allowance <= library_.listing.state().lines_per_page;
    page_.need(fits ? needed : least_room);
  }

  void RP_PRINTOBJECT() override {
    // make_room may have moved on to the entities, so the store is restored before it is read.
    const Record store = object_record(step::restore_store, step::read_store);
    page_.begin_object({store[Item::DATASREF], store[Item::DASNAME], store[Item::DASTYPE]});

    EntityList list(page_);
    page_.keep_together(3);
    list.print_labels();
    // A store without entities keeps its labels and closes with a single line end.
    if (!first_member(Set::DSENXRF, slot::object, step::first_entity)) return page_.end_lines();
    for_each_member(
        Set::DSENXRF, true, [&] { print_entity(list); }, step::next_entity);
    // The gap after the store is dropped when LP_NEEDLINES answers true for its two lines.
    if (!library_.listing.LP_NEEDLINES(2)) page_.end_lines(2);
  }

  void print_entity(EntityList& list) {
    const auto entity = ListedEntity::read(design_, step::entity);
    list.begin_line(entity);
    list.end_line(entity);
    // When the labels are repeated, the LDS remembered from earlier lines is dropped too, so that
    // the next line does not lean on one printed before the break.
    if (page_.keep_together(3)) {
      list.forget_lds();
      list.print_labels();
    }
  }

  // Kept for the life of the report, as pick, find and open_one work through the same finder.
  support::StoreFinder stores_;
};

void drive(Library& library, Design& design) {
  DataStoreReport report(library, design);
  DfdSetForm(library, design, report, form_plan, DfdSetForm::Found::shows_name).RP_DRIVER();
}

constexpr Program r2206{"PROGLIST", drive, step::attach};

}  // namespace
}  // namespace reports

int main(int argc, char** argv) { return reports::run<reports::r2206>(argc, argv); }
