#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "database/record.h"
#include "database/schema.h"
#include "database/status.h"
#include "host/holds.h"
#include "host/machine.h"

namespace database {

class Navigator;
class Storage;

/// The number of a saved position. Each program numbers its own.
enum class Slot : std::uint16_t {};

/// The design in DESIGN.DB of the current directory, reached by navigation.
///
/// A record that is found or restored becomes the current record, and the current member of every
/// set that it belongs to, whose current owner its own owner then is. `Status::none` changes no
/// currency, except that an owner which the call names becomes the set's current owner. The owner
/// of the many-to-many set DSENXRF changes in that way only.
///
/// Every change is committed at once. Reading holds no lock during a wait of the program, nor for
/// longer than a moment, so that another program can change the design meanwhile; what it changes
/// shows from the next operation on. A program starts with its parent's currency and cannot
/// change that.
class Database {
 public:
  explicit Database(host::Machine& machine);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  /// Until this has succeeded, and after DML_FINISH, every operation gives `no_database`. Any
  /// interrupt number up to 255 leads to the one database.
  Status DML_ATTACH(unsigned interrupt = 0);
  Status DML_FINISH();

  /// Makes the operations until `end_change` one change, which no other program's change comes
  /// between; each of them is committed only with it. A failed operation takes the change back. A
  /// change begun within another is part of that one.
  Status begin_change();
  Status end_change();

  /// Where another program keeps the design locked for more than two seconds, the operation waits
  /// on by the policy, and is `busy` if that wait ends first. Without one it is `busy` at once.
  void on_long_wait(host::WaitPolicy policy);

  // Finding a member under the set's current owner.
  Status DML_FIND_FIRST(Set set);
  Status DML_FIND_LAST(Set set);
  Status DML_FIND_KEY(Set set, std::string_view key);
  /// Without a current member the next one is the first.
  Status DML_FIND_NEXT(Set set);
  /// The member that has `index` members before it.
  Status DML_FIND_NTH(Set set, std::int32_t index);

  // Naming an owner and finding its first member.
  Status DML_FIND_FIRST_OF_CURRENT(Set set);
  Status DML_FIND_FIRST_OF_MEMBER(Set set, Set whose_member);
  Status DML_FIND_FIRST_OF_SAVED(Set set, Slot slot);

  // Finding a record's owner in a set. The system as an owner leaves the current record as it is.
  Status DML_FIND_OWNER(Set set);
  Status DML_FIND_OWNER_OF_MEMBER(Set set, Set whose_member);
  /// The saved record also becomes the set's current member.
  Status DML_FIND_OWNER_OF_SAVED(Set set, Slot slot);

  // Reading. Items come as a `Record` holds them.
  Reading<Record> DML_GET_RECORD();
  Reading<Record> DML_GET_OWNER_RECORD(Set set);
  Reading<std::string> DML_GET_ITEM(Item item);
  Reading<std::string> DML_GET_MEMBER_ITEM(Item item, Set set);
  Reading<std::string> DML_GET_OWNER_ITEM(Item item, Set set);
  /// The name of the owner's record type, padded to eight characters.
  Reading<std::string> DML_GET_OWNER_TYPE(Set set);
  Reading<std::int32_t> DML_COUNT_MEMBERS(Set set);
  /// The number of members before the set's current member.
  Reading<std::int32_t> DML_COUNT_PRECEDING(Set set);

  // Positions.
  Status DML_SAVE(Slot slot);
  Status DML_SAVE_MEMBER(Set set, Slot slot);
  Status DML_RESTORE(Slot slot);
  /// `done` when the current record is the saved one, else `none`.
  Status DML_COMPARE_SAVED(Slot slot);

  // Changing.
  /// The new record joins its sets under their current owners, and is then found.
  Status DML_STORE(const Record& record);
  Status DML_PUT_ITEM(Item item, std::string_view value);
  Status DML_DELETE();
  /// Makes the current record a member under the set's current owner, or gives `already_member`.
  Status DML_CONNECT(Set set);
  /// Makes the current record the set's current member, or gives `not_member`.
  Status DML_SELECT_MEMBER(Set set);
  /// Takes the current member out of the set; `none` when the set has no current member.
  Status DML_DISCONNECT(Set set);

 private:
  template <typename Operation>
  auto attempt(Operation operation);
  /// Tries again by the program's wait, until the attempt gets through or the wait ends.
  void wait_for_design(Storage* storage, const std::function<bool()>& attempt);

  host::Machine& machine_;
  std::unique_ptr<Navigator> navigator_;
  std::optional<host::WaitPolicy> long_wait_;
};

}  // namespace database
