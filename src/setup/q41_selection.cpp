/*
 * Loads, checks and stores the four values of the form, and connects the entity to the data store
 * or disconnects it. Each check works with a slot of its own, and later steps go back to the
 * objects through these slots instead of searching by text again. The diagram has to be accepted
 * before its entity and the DFD set before its store. Storing the defaults and changing the
 * connection rely on the entity's and the store's slots being filled by accepted checks.
 */
#include "setup/q41_selection.h"

#include "support/cox000_text.h"

namespace setup {
namespace {

using namespace support;
using database::Item;
using database::Set;
using database::Slot;
using database::Status;

constexpr Slot lds_slot{1};
constexpr Slot entity_slot{2};
constexpr Slot dfd_set_slot{3};
constexpr Slot store_slot{4};

/// The error codes that the fatal-error screen shows for the database steps.
namespace step {
constexpr GroupSteps lds{.find = 1, .save = 2};
constexpr int enter_entities = 3;
constexpr GroupSteps dfd_set{.find = 4, .save = 5};
constexpr StoreSteps store{.enter_references = 6,
                           .enter_names = 7,
                           .by_reference = 14,
                           .by_name = 15,
                           .read_name = 16,
                           .save = 17};
constexpr MemberSteps entity{
    .by_reference = 8, .owner = 9, .compare = 10, .enter = 11, .by_name = 12, .save = 13};
constexpr int find_entity_again = 18;
constexpr int read_entity_name = 19;
constexpr int enter_store = 20;
constexpr int restore_entity = 21;
constexpr int connect = 22;
constexpr int select_member = 23;
constexpr int disconnect = 24;
}  // namespace step

}  // namespace

// Runs the form's own checks in the order that they depend on each other. A default that is
// refused is emptied and reported through not_shown, so a stale one never reaches the form.
Selection::Selection(Design& design)
    : design_(design), stores_(design, dfd_set_slot, store_slot, step::store) {
  lds = design_.CO_GETDEFAULT(default_key::lds);
  if (DF_CHECKLDS()) {
    lds.clear();
    design_.not_shown(default_key::lds);
  }
  // Without a diagram the stored entity is not even read, as it could not be looked up under one.
  if (!lds.empty()) entity = design_.CO_GETDEFAULT(default_key::entity);
  if (DF_CHECKENTITY()) {
    entity.clear();
    design_.not_shown(default_key::entity);
  }

  dfd_set = design_.CO_GETDEFAULT(default_key::dfd_set);
  if (DF_CHECKDFD()) {
    dfd_set.clear();
    design_.not_shown(default_key::dfd_set);
  }
  // What is stored here is a name, because an accepted store check has already replaced a
  // reference; it must not be read as a reference now.
  if (!dfd_set.empty()) name_store(design_.CO_GETDEFAULT(default_key::data_store));
  if (DF_CHECKSTORE()) {
    name_store("");
    design_.not_shown(default_key::data_store);
  }
}

Refusal Selection::DF_CHECKLDS() {
  const Refusal refusal = find_group(design_, lds_diagrams, lds, lds_slot, step::lds);
  if (!refusal) enter_group(design_, Set::ENTITIES, lds_slot, step::enter_entities);
  return refusal;
}

Refusal Selection::DF_CHECKENTITY() {
  return find_member(design_, entities, entity, lds_slot, entity_slot, step::entity).refusal;
}

Refusal Selection::DF_CHECKDFD() {
  const Refusal refusal = find_group(design_, dfd_sets, dfd_set, dfd_set_slot, step::dfd_set);
  if (!refusal) enter_group(design_, Set::DASNAMES, dfd_set_slot, step::store.enter_names);
  return refusal;
}

Refusal Selection::DF_CHECKSTORE() {
  const Lookup found = stores_.find(store);
  if (!found.refusal) store = found.name;
  return found.refusal;
}

void Selection::name_store(const std::string& name) {
  store = name;
  stores_.take_as_name(name);
}

void Selection::store_defaults() {
  design_.CO_SETDEFAULT(lds, default_key::lds);
  // The DFD set and store checks may have run since the entity was found, so it is made current
  // again from its slot before its name is read.
  if (CO_CHECKREF(entity)) {
    design_.require(design_.DML_RESTORE(entity_slot), step::find_entity_again);
    entity = design_.item(Item::ENNAME, step::read_entity_name);
  }
  design_.CO_SETDEFAULT(entity, default_key::entity);
  design_.CO_SETDEFAULT(dfd_set, default_key::dfd_set);
  design_.CO_SETDEFAULT(store, default_key::data_store);
}

// The order matters: the entity is restored last, so that it is the current record when the caller
// connects it or tests its membership.
void Selection::make_pair_current() {
  design_.found(design_.DML_FIND_FIRST_OF_SAVED(Set::DSENXRF, store_slot), step::enter_store);
  design_.require(design_.DML_RESTORE(entity_slot), step::restore_entity);
}

bool Selection::connect() {
  make_pair_current();
  // An existing membership is an expected status here, not a fatal one; it only turns the result
  // into false.
  return design_.DBCHECKX(design_.DML_CONNECT(Set::DSENXRF), {Status::done, Status::already_member},
                          step::connect) == Status::done;
}

bool Selection::disconnect() {
  make_pair_current();
  const Status selected = design_.DBCHECKX(design_.DML_SELECT_MEMBER(Set::DSENXRF),
                                           {Status::done, Status::not_member}, step::select_member);
  // Leaves before the disconnection, which is thus tried only on an entity that the store has.
  if (selected == Status::not_member) return false;
  design_.found(design_.DML_DISCONNECT(Set::DSENXRF), step::disconnect);
  return true;
}

}  // namespace setup
