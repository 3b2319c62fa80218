/*
 * Drives the printing of one object or of all in a selection, and leaves to the derived reports
 * what is printed of each. The state between steps is slot::object: find must have filled it
 * before RP_PRINTONE, while RP_PRINTALL fills it from the walk. Printing may move the current
 * record freely, because print_and_advance goes back to the saved object before it looks for the
 * next.
 */
#include "reports/report.h"

namespace reports {

Report::Report(Library& library, Design& design, const ReportPlan& plan)
    : library_(library),
      design_(design),
      page_(library.listing, plan.heading, plan.block),
      walk_(plan.walk) {}

void Report::start(std::string_view selection) {
  library_.forms.FM_MESSAGE(message::work_begins);
  page_.select(selection);
  library_.listing.LP_START();
}

void Report::RP_PRINTONE(std::string_view selection) {
  start(selection);
  open_one();
  RP_PRINTOBJECT();
  library_.listing.LP_ENDREPORT();
  library_.forms.FM_MESSAGE(message::work_ends);
}

void Report::RP_PRINTALL(std::string_view selection) {
  support::Listing& listing = library_.listing;
  // Called at both moments; the plan's choice lets the message through at one of them.
  const auto end_message = [this](Walk::EndMessage moment) {
    if (walk_.end_message == moment) library_.forms.FM_MESSAGE(message::work_ends);
  };

  start(selection);
  bool more = walk_.of == Walk::Of::group
                  ? first_member(walk_.set, slot::group, walk_.steps.first)
                  : design_.found(design_.DML_FIND_FIRST(walk_.set), walk_.steps.first);
  if (more) {
    design_.require(design_.DML_SAVE(slot::object), walk_.steps.save_first);
    // open_all may print the first object itself, so more can turn false before the loop.
    more = open_all();
  }
  while (more && !listing.LP_CHECKCANCEL()) {
    make_room();
    more = print_and_advance();
  }

  end_message(Walk::EndMessage::before_last_page);
  // Asked again because the loop ends alike for a cancelled report and for one that has run out of
  // objects.
  if (listing.LP_CHECKCANCEL()) {
    listing.LP_CANCEL();
    library_.forms.FM_ERROR(message::report_cancelled);
  } else {
    listing.LP_ENDREPORT();
  }
  end_message(Walk::EndMessage::after_last_page);
}

bool Report::print_and_advance() {
  RP_PRINTOBJECT();
  // Printing may have moved the set to a related object.
  design_.require(design_.DML_RESTORE(slot::object), walk_.steps.restore);
  if (!design_.found(design_.DML_FIND_NEXT(walk_.set), walk_.steps.next)) return false;
  design_.require(design_.DML_SAVE(slot::object), walk_.steps.save_next);
  return true;
}

Record Report::object_record(Step restore, Step read) {
  design_.require(design_.DML_RESTORE(slot::object), restore);
  return design_.value_of(design_.DML_GET_RECORD(), read);
}

void Report::RP_DESCRIPTION(database::Slot owner, std::string_view title, int line_ends_before) {
  const auto print_title = [&] {
    page_.end_lines(line_ends_before);
    page_.label(1, title);
    page_.end_lines(2);
  };
  // An owner without description lines still gets the title, with less room asked for.
  const bool any = first_member(Set::DESCRIPS, owner);
  page_.keep_together(any ? 5 : 4);
  print_title();
  for_each_member(Set::DESCRIPS, any, [&] {
    const std::string text = design_.item(Item::DESCTEXT);
    if (page_.keep_together(3)) print_title();
    page_.value(1, text);
    page_.end_lines();
  });
}

void Report::print_usage_marks(int column, const Record& entity_item) {
  if (entity_item[Item::EIKEY] == "Y") page_.value(column, "K");
  // A missing code is a single blank here, not an empty text.
  if (entity_item[Item::EICODE] != " ") {
    // Marks keep their places when others are unset: from column 15, K stands at 15, the bracket
    // opens at 16 and O is at 19.
    page_.value(column + 1, '(' + entity_item[Item::EICODE] + ')');
  }
  if (entity_item[Item::EIOPTION] == "Y") page_.value(column + 4, "O");
}

}  // namespace reports
