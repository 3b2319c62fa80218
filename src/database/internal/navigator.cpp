/*
 * Keeps one program's place in the design: a current record, an owner and a member for each set,
 * and the saved slots. Searches ask the storage for a row and hand it to `arrive`, which moves the
 * currency along all the sets that the row names. Failures are thrown, mostly before any currency
 * is written, so that a failed call tends to leave the program where it stood. The currency passes
 * between programs through a shared block of bytes, read on construction, written by `rest` and
 * put back at the end.
 */
#include "database/internal/navigator.h"

#include <cstring>
#include <utility>
#include <vector>

namespace database {
namespace {

RecordId required(RecordId record) {
  if (!record) throw Failure{Status::no_currency};
  return record;
}

void require_member_type(Set set, RecordId record) {
  if (layout_of(set).member != record.type) throw Failure{Status::wrong_record_type};
}

/// The many-to-many sets whose members are of the type.
const std::vector<Set>& many_to_many_sets(RecordType type) {
  static const auto sets = [] {
    std::array<std::vector<Set>, type_count> of_type;
    for (const SetLayout& layout : all_sets()) {
      if (layout.many_to_many())
        of_type.at(static_cast<std::size_t>(layout.member)).push_back(layout.set);
    }
    return of_type;
  }();
  return sets.at(static_cast<std::size_t>(type));
}

}  // namespace

// `shared` must hold at least `sizeof(Currency)` bytes; it is cut to that size, so the copies here
// and later fit exactly.
Navigator::Navigator(std::string host_path, std::span<std::byte> shared)
    : storage_(std::move(host_path)), shared_(shared.first(sizeof(Currency))) {
  std::memcpy(&inherited_, shared_.data(), shared_.size());
  currency_ = inherited_;
}

// Puts back what the constructor found, so that the moves of this program don't reach its parent.
Navigator::~Navigator() { std::memcpy(shared_.data(), &inherited_, shared_.size()); }

void Navigator::rest() {
  storage_.release();
  std::memcpy(shared_.data(), &currency_, shared_.size());
}

RecordId Navigator::current() const { return required(currency_.record); }

RecordId Navigator::member(Set set) const { return required(of(set).member); }

RecordId Navigator::saved(Slot slot) const {
  const auto found = slots_.find(slot);
  return required(found == slots_.end() ? RecordId{} : found->second);
}

Occurrence Navigator::occurrence(Set set) const {
  // A system-owned set needs no currency, so only the other sets can throw `no_currency` here.
  return {set, layout_of(set).system_owned() ? the_system : required(of(set).owner)};
}

Status Navigator::save(Slot slot, RecordId record) {
  slots_[slot] = record;
  return Status::done;
}

Status Navigator::arrive(const Row& row) {
  const RecordId record = currency_.record = row.id;
  for (const auto& [set, owner] : row.memberships) of(set) = {owner, record};
  // A many-to-many set keeps its owner, so only a record under that owner becomes its member.
  for (const Set set : many_to_many_sets(record.type)) {
    auto& [owner, member] = of(set);
    // The cheap tests come first: without an owner there is nothing to ask, and a member that
    // `arrive_in` has just set needs no query.
    if (owner && member != record && storage_.contains({set, owner}, record)) {
      member = record;
    }
  }
  return Status::done;
}

Status Navigator::arrive_in(Set set, const Row* row) {
  if (row == nullptr) return Status::none;
  of(set).member = row->id;
  return arrive(*row);
}

Status Navigator::find_next(Set set) {
  const Occurrence in = occurrence(set);
  const RecordId member = of(set).member;
  // At the end the member stays, so asking again searches behind the same member and doesn't start
  // over.
  return arrive_in(set, member ? storage_.after(in, member) : storage_.nth(in, 0));
}

Status Navigator::find_first_of(Set set, RecordId owner) {
  const Row* const first = storage_.nth({set, owner}, 0);
  // An owner that has gone must not pass for one without members.
  if (first == nullptr) storage_.read(owner);
  // Written even when there is no first member: the named owner stays current while the call gives
  // `none`.
  of(set) = {owner, {}};
  return arrive_in(set, first);
}

/// No record for a member without an owner.
RecordId Navigator::owner_of(Set set, RecordId member) {
  require_member_type(set, member);
  if (!layout_of(set).many_to_many()) return storage_.read(member).owner_in(set);
  // Such a member can have several owners, so only the set's current owner can be the answer.
  return belongs(set, member) ? of(set).owner : RecordId{};
}

Status Navigator::find_owner_of(Set set, RecordId member) {
  const RecordId owner = owner_of(set, member);
  if (!owner) return Status::none;
  return owner == the_system ? Status::done : arrive(storage_.read(owner));
}

Status Navigator::enter_and_find_owner(Set set, RecordId member) {
  const RecordId owner = owner_of(set, member);
  const Status status = find_owner_of(set, member);
  // Arriving at the owner updates the sets in which the owner is a member, so this set's own entry
  // is written afterwards.
  if (status == Status::done) of(set) = {owner, member};
  return status;
}

/// Whether the record is a member under the set's current owner.
bool Navigator::belongs(Set set, RecordId record) {
  require_member_type(set, record);
  return storage_.contains(occurrence(set), record);
}

Status Navigator::store(const Record& record) {
  if (record.type() < RecordType::SYSPARAM) return Status::wrong_record_type;
  std::vector<Membership> memberships;
  for (const OwnerColumn& column : owner_columns(record.type())) {
    // A missing owner throws before anything is inserted. A set with two owner types has two
    // columns, and so lists its current owner twice.
    memberships.push_back({column.set, occurrence(column.set).owner});
  }
  return arrive(storage_.read(storage_.insert(record, memberships)));
}

Status Navigator::remove_current() {
  const RecordId record = current();
  storage_.remove(record);
  // A later record may get the same id.
  currency_.record = {};
  for (Currency::OfSet& set : currency_.sets) {
    // Without its owner the whole entry is void; where only the member went, the owner stays and
    // `find_next` begins at the first member again.
    if (set.owner == record) set = {};
    if (set.member == record) set.member = {};
  }
  std::erase_if(slots_, [&](const auto& slot) { return slot.second == record; });
  return Status::done;
}

Status Navigator::connect_current(Set set) {
  const RecordId record = current();
  // In any other set a record has its one owner from the moment that it is stored.
  if (!layout_of(set).many_to_many()) {
    // Called only for what it throws, on a wrong record type or a missing owner; the answer is the
    // same either way.
    static_cast<void>(belongs(set, record));
    return Status::already_member;
  }
  // Two programs that connect the same record at once: the second finds it connected.
  storage_.begin_change();
  const bool connected = belongs(set, record);
  if (!connected) storage_.connect(occurrence(set), record);
  storage_.commit();
  if (connected) return Status::already_member;
  // Set only after the commit, so that a commit that throws leaves the member as it was.
  of(set).member = record;
  return Status::done;
}

Status Navigator::select_current(Set set) {
  if (!belongs(set, current())) return Status::not_member;
  of(set).member = current();
  return Status::done;
}

Status Navigator::disconnect_member(Set set) {
  if (!of(set).member) return Status::none;
  if (!layout_of(set).many_to_many()) return Status::change_refused;
  storage_.disconnect(occurrence(set), of(set).member);
  of(set).member = {};
  return Status::done;
}

}  // namespace database
