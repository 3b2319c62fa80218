#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reports/page.h"
#include "support/design_lookups.h"
#include "support/library.h"

namespace reports {

using database::Item;
using database::Record;
using database::Set;
using support::Design;
using support::Library;
using support::Lookup;
using support::Refusal;
using support::Step;

namespace message {
using namespace support::message;
inline constexpr int object_with_all = 47;
inline constexpr int unknown_data_item = 62;
inline constexpr int report_cancelled = 133;
}  // namespace message

namespace slot {
/// The selected LDS diagram or DFD set.
inline constexpr database::Slot group{1};
/// The object that is being reported.
inline constexpr database::Slot object{2};
/// For a report's own use.
inline constexpr database::Slot related{3};
}  // namespace slot

/// How a report goes through all objects of the selection.
struct Walk {
  enum class Of { group, whole_design };
  enum class EndMessage { before_last_page, after_last_page };
  struct Steps {
    Step first{}, save_first{}, restore{}, next{}, save_next{};
  };

  Set set;
  Of of = Of::group;
  EndMessage end_message = EndMessage::before_last_page;
  Steps steps{};
};

struct ReportPlan {
  HeadingLayout heading;
  BlockLayout block;
  Walk walk;
};

/// One kind of report: how its objects are found, and what is printed of them.
class Report {
 public:
  Report(Library& library, Design& design, const ReportPlan& plan);
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;
  virtual ~Report() = default;

  /// Looks for a name or reference in the selection, and saves what it finds in `slot::object`.
  virtual Lookup find(std::string_view text) = 0;
  /// Lets the user choose a name from the objects of the selection.
  virtual std::optional<std::string> pick() = 0;

  /// `selection` is the group's name, for the headings.
  void RP_PRINTONE(std::string_view selection);
  void RP_PRINTALL(std::string_view selection);

 protected:
  /// For `make_room`: the lines of a page that go to its heading, and those that an object needs
  /// to begin on a page if it cannot fit on one.
  static constexpr int heading_allowance = 8;
  static constexpr int least_room = 10;

  /// Prints the object of `slot::object`.
  virtual void RP_PRINTOBJECT() = 0;

  // A report whose objects share their pages prints the headings between them in these three.
  /// Comes before the object of a report on one.
  virtual void open_one() {}
  /// Comes first in a report on all, if there is an object; false when none is left after it.
  virtual bool open_all() { return true; }
  /// Comes before each object of a report on all that is left then.
  virtual void make_room() {}

  /// Prints the object and saves the next one; false when there is none.
  bool print_and_advance();

  /// Finds the first member under a saved owner; false when there is none.
  bool first_member(Set set, database::Slot owner, Step step = {}) {
    return design_.found(design_.DML_FIND_FIRST_OF_SAVED(set, owner), step);
  }

  /// Visits the member that has just been found, if `any` was, and those behind it.
  template <typename Visit>
  void for_each_member(Set set, bool any, Visit visit, Step next = {}) {
    for (; any; any = design_.found(design_.DML_FIND_NEXT(set), next)) visit();
  }

  /// The object's record, which becomes current.
  Record object_record(Step restore = {}, Step read = {});

  /// The section of description lines, with so many line ends before its title.
  void RP_DESCRIPTION(database::Slot owner, std::string_view title, int line_ends_before);

  /// "K(c)O" from the column on, as far as the flags and the code of an entity's item call for it.
  void print_usage_marks(int column, const Record& entity_item);

  Library& library_;
  Design& design_;
  Page page_;

 private:
  void start(std::string_view selection);

  Walk walk_;
};

}  // namespace reports
