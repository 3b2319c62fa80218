#include "reports/entity_list.h"

namespace reports {
namespace {

constexpr int lds_column = 50;

}  // namespace

ListedEntity ListedEntity::read(Design& design, const Steps& steps) {
  ListedEntity entity;
  entity.name = design.item(Item::ENNAME, steps.name);
  entity.reference = design.item(Item::ENREF, steps.reference);
  design.require(design.DML_FIND_OWNER(Set::ENTITIES), steps.lds);
  entity.lds = design.item(Item::LDNAME, steps.lds_name);
  return entity;
}

void EntityList::print_labels() {
  page_.labels(
      {{reference_column, "Entity Ref"}, {name_column, "Entity Name"}, {lds_column, "LDS"}});
  page_.end_lines(2);
}

void EntityList::end_line(const ListedEntity& entity) {
  page_.value(name_column, entity.name);
  if (entity.lds != last_lds_) page_.value(lds_column, entity.lds);
  last_lds_ = entity.lds;
  page_.end_lines();
}

}  // namespace reports
