#pragma once

#include <string>

#include "reports/report.h"

namespace reports {

struct ListedEntity {
  struct Steps {
    Step name{}, reference{}, lds{}, lds_name{};
  };

  /// Reads the current entity; its diagram is current afterwards.
  static ListedEntity read(Design& design, const Steps& steps);

  std::string name;
  std::string reference;
  std::string lds;
};

/// Entities in three columns. A diagram's name stands only beside the first of a run.
class EntityList {
 public:
  static constexpr int reference_column = 6;
  static constexpr int name_column = 18;

  explicit EntityList(Page& page) : page_(page) {}

  void print_labels();
  /// The line of an entity is its reference, whatever the caller adds, and the rest.
  void begin_line(const ListedEntity& entity) { page_.value(reference_column, entity.reference); }
  void end_line(const ListedEntity& entity);
  /// The next line names its diagram in any case.
  void forget_lds() { last_lds_.clear(); }

 private:
  Page& page_;
  std::string last_lds_;
};

}  // namespace reports
