#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <string>

#include "database/database.h"
#include "database/internal/storage.h"

namespace database {

/// Where a program stands in the design. All zeros is nowhere.
struct Currency {
  struct OfSet {
    RecordId owner;
    RecordId member;
  };
  RecordId record;
  std::array<OfSet, set_count> sets;
};

/// The rules of currency over an open design. Whatever goes wrong is thrown as a `Failure`.
class Navigator {
 public:
  /// Starts from the currency in `shared`, and leaves that as it was found.
  Navigator(std::string host_path, std::span<std::byte> shared);
  Navigator(const Navigator&) = delete;
  Navigator& operator=(const Navigator&) = delete;
  ~Navigator();

  /// Lets go of the file, and shows the currency to a child that may start now.
  void rest();

  Storage& storage() { return storage_; }

  // These insist that there is such a record.
  RecordId current() const;
  RecordId member(Set set) const;
  RecordId saved(Slot slot) const;
  Occurrence occurrence(Set set) const;

  Status save(Slot slot, RecordId record);

  /// Makes the record current.
  Status arrive(const Row& row);
  /// The same for the outcome of a search of the set.
  Status arrive_in(Set set, const Row* row);

  Status find_next(Set set);
  Status find_first_of(Set set, RecordId owner);
  Status find_owner_of(Set set, RecordId member);
  Status enter_and_find_owner(Set set, RecordId member);

  Status store(const Record& record);
  Status remove_current();
  Status connect_current(Set set);
  Status select_current(Set set);
  Status disconnect_member(Set set);

 private:
  Currency::OfSet& of(Set set) { return currency_.sets.at(static_cast<std::size_t>(set)); }
  const Currency::OfSet& of(Set set) const {
    return currency_.sets.at(static_cast<std::size_t>(set));
  }
  RecordId owner_of(Set set, RecordId member);
  bool belongs(Set set, RecordId record);

  Storage storage_;
  std::span<std::byte> shared_;
  Currency inherited_;
  Currency currency_;
  std::map<Slot, RecordId> slots_;
};

}  // namespace database
