#include "database/database.h"

#include <chrono>
#include <optional>

#include "database/internal/navigator.h"
#include "host/strings.h"

namespace database {
namespace {

constexpr std::string_view file_name = "DESIGN.DB";
constexpr unsigned last_interrupt = 255;
constexpr std::size_t type_name_width = 8;
/// The longest that a program reads without letting another one change the design. Another
/// program waits at most that long, plus a few operations, for its change.
constexpr std::chrono::milliseconds reading_bound{100};
/// How long a try of the long wait waits for another program's lock, so that the program heeds its
/// user between tries.
constexpr std::chrono::milliseconds try_bound{100};

template <typename T>
Reading<T> reading(T value) {
  return {Status::done, std::move(value)};
}

}  // namespace

/// Runs an operation, and turns its failure into its status. One that finds the design locked
/// is tried again, as long as the program waits.
template <typename Operation>
auto Database::attempt(Operation operation) {
  using Answer = decltype(operation(*navigator_));
  if (!navigator_) return Answer{Status::no_database};
  Storage& storage = navigator_->storage();
  std::optional<Answer> answer;
  const auto once = [&] {
    try {
      storage.release_after(reading_bound);
      answer = operation(*navigator_);
    } catch (const Failure& failure) {
      storage.release();
      if (failure.status != Status::busy) answer = Answer{failure.status};
    }
    return answer.has_value();
  };
  if (!once()) wait_for_design(&storage, once);
  return answer.value_or(Answer{Status::busy});
}

void Database::wait_for_design(Storage* storage, const std::function<bool()>& attempt) {
  if (!long_wait_) return;
  const auto wait = [&] { static_cast<void>(host::wait_until(machine_, *long_wait_, attempt)); };
  if (storage == nullptr) return wait();
  const Connection::WaitBound shorter = storage->wait_at_most(try_bound);
  wait();
}

void Database::on_long_wait(host::WaitPolicy policy) {
  // Letting go of the reading would take back a change that waits to be committed.
  policy.lets_go = false;
  long_wait_ = std::move(policy);
}

Database::Database(host::Machine& machine) : machine_(machine) {}

Database::~Database() { static_cast<void>(DML_FINISH()); }

Status Database::DML_ATTACH(unsigned interrupt) {
  if (interrupt > last_interrupt) return Status::bad_interrupt;
  if (navigator_) return Status::done;
  const auto path = machine_.disk().host_path(file_name);
  if (!path || !machine_.disk().file_exists(file_name)) return Status::no_database;
  Status failed = Status::done;
  const auto once = [&] {
    try {
      navigator_ = std::make_unique<Navigator>(*path, machine_.blocks().database_currency());
    } catch (const Failure& failure) {
      failed = failure.status == Status::busy ? Status::busy : Status::no_database;
    }
    return navigator_ || failed != Status::busy;
  };
  if (!once()) wait_for_design(nullptr, once);
  if (!navigator_) return failed;
  machine_.before_waiting([this] { navigator_->rest(); });
  return Status::done;
}

Status Database::DML_FINISH() {
  if (navigator_) machine_.before_waiting({});
  navigator_.reset();
  return Status::done;
}

Status Database::begin_change() {
  return attempt([](Navigator& at) {
    at.storage().begin_change();
    return Status::done;
  });
}

Status Database::end_change() {
  if (!navigator_) return Status::no_database;
  Storage& storage = navigator_->storage();
  Status status = Status::done;
  const auto once = [&] {
    try {
      // A commit that finds others reading stays open, so that it can be tried again.
      storage.commit();
      status = Status::done;
    } catch (const Failure& failure) {
      status = failure.status;
    }
    return status != Status::busy;
  };
  if (!once()) wait_for_design(&storage, once);
  if (status != Status::done) storage.release();
  return status;
}

Status Database::DML_FIND_FIRST(Set set) { return DML_FIND_NTH(set, 0); }

Status Database::DML_FIND_LAST(Set set) {
  return attempt(
      [&](Navigator& at) { return at.arrive_in(set, at.storage().last(at.occurrence(set))); });
}

Status Database::DML_FIND_KEY(Set set, std::string_view key) {
  return attempt([&](Navigator& at) {
    return at.arrive_in(set, at.storage().keyed(at.occurrence(set), key));
  });
}

Status Database::DML_FIND_NEXT(Set set) {
  return attempt([&](Navigator& at) { return at.find_next(set); });
}

Status Database::DML_FIND_NTH(Set set, std::int32_t index) {
  return attempt([&](Navigator& at) {
    return at.arrive_in(set, at.storage().nth(at.occurrence(set), index));
  });
}

Status Database::DML_FIND_FIRST_OF_CURRENT(Set set) {
  return attempt([&](Navigator& at) { return at.find_first_of(set, at.current()); });
}

Status Database::DML_FIND_FIRST_OF_MEMBER(Set set, Set whose_member) {
  return attempt([&](Navigator& at) { return at.find_first_of(set, at.member(whose_member)); });
}

Status Database::DML_FIND_FIRST_OF_SAVED(Set set, Slot slot) {
  return attempt([&](Navigator& at) { return at.find_first_of(set, at.saved(slot)); });
}

Status Database::DML_FIND_OWNER(Set set) {
  return attempt([&](Navigator& at) { return at.find_owner_of(set, at.current()); });
}

Status Database::DML_FIND_OWNER_OF_MEMBER(Set set, Set whose_member) {
  return attempt([&](Navigator& at) { return at.find_owner_of(set, at.member(whose_member)); });
}

Status Database::DML_FIND_OWNER_OF_SAVED(Set set, Slot slot) {
  return attempt([&](Navigator& at) { return at.enter_and_find_owner(set, at.saved(slot)); });
}

Reading<Record> Database::DML_GET_RECORD() {
  return attempt([](Navigator& at) { return reading(at.storage().record(at.current())); });
}

Reading<Record> Database::DML_GET_OWNER_RECORD(Set set) {
  return attempt(
      [&](Navigator& at) { return reading(at.storage().record(at.occurrence(set).owner)); });
}

Reading<std::string> Database::DML_GET_ITEM(Item item) {
  return attempt([&](Navigator& at) { return reading(at.storage().item(at.current(), item)); });
}

Reading<std::string> Database::DML_GET_MEMBER_ITEM(Item item, Set set) {
  return attempt([&](Navigator& at) { return reading(at.storage().item(at.member(set), item)); });
}

Reading<std::string> Database::DML_GET_OWNER_ITEM(Item item, Set set) {
  return attempt(
      [&](Navigator& at) { return reading(at.storage().item(at.occurrence(set).owner, item)); });
}

Reading<std::string> Database::DML_GET_OWNER_TYPE(Set set) {
  return attempt([&](Navigator& at) {
    const RecordId owner = at.occurrence(set).owner;
    const std::string_view name = owner == the_system ? "SYSTEM" : layout_of(owner.type).name;
    return reading(host::pad_right(name, type_name_width));
  });
}

Reading<std::int32_t> Database::DML_COUNT_MEMBERS(Set set) {
  return attempt([&](Navigator& at) {
    return reading(static_cast<std::int32_t>(at.storage().count(at.occurrence(set))));
  });
}

Reading<std::int32_t> Database::DML_COUNT_PRECEDING(Set set) {
  return attempt([&](Navigator& at) {
    const std::int64_t count = at.storage().preceding(at.occurrence(set), at.member(set));
    return reading(static_cast<std::int32_t>(count));
  });
}

Status Database::DML_SAVE(Slot slot) {
  return attempt([&](Navigator& at) { return at.save(slot, at.current()); });
}

Status Database::DML_SAVE_MEMBER(Set set, Slot slot) {
  return attempt([&](Navigator& at) { return at.save(slot, at.member(set)); });
}

Status Database::DML_RESTORE(Slot slot) {
  return attempt([&](Navigator& at) { return at.arrive(at.storage().read(at.saved(slot))); });
}

Status Database::DML_COMPARE_SAVED(Slot slot) {
  return attempt(
      [&](Navigator& at) { return at.current() == at.saved(slot) ? Status::done : Status::none; });
}

Status Database::DML_STORE(const Record& record) {
  return attempt([&](Navigator& at) { return at.store(record); });
}

Status Database::DML_PUT_ITEM(Item item, std::string_view value) {
  return attempt([&](Navigator& at) {
    at.storage().update(at.current(), item, value);
    return Status::done;
  });
}

Status Database::DML_DELETE() {
  return attempt([](Navigator& at) { return at.remove_current(); });
}

Status Database::DML_CONNECT(Set set) {
  return attempt([&](Navigator& at) { return at.connect_current(set); });
}

Status Database::DML_SELECT_MEMBER(Set set) {
  return attempt([&](Navigator& at) { return at.select_current(set); });
}

Status Database::DML_DISCONNECT(Set set) {
  return attempt([&](Navigator& at) { return at.disconnect_member(set); });
}

}  // namespace database
