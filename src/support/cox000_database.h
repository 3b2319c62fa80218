#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "database/database.h"
#include "support/fmx000_forms.h"

namespace support {

/// The statuses that a caller accepts from one operation.
using StatusSet = std::initializer_list<database::Status>;

/// The error code that a program gives to one database step; none in a program that numbers none.
using Step = std::optional<int>;

/// The keys of the stored defaults.
namespace default_key {
inline constexpr std::string_view lds = "ADLDS";
inline constexpr std::string_view entity = "ADENT";
inline constexpr std::string_view relationship = "ADREL";
inline constexpr std::string_view data_item = "ADINV";
inline constexpr std::string_view dfd_set = "ADDFD";
inline constexpr std::string_view data_store = "ADDAS";
}  // namespace default_key

/// The design database as a dialogue program uses it: a status that the program does not expect
/// ends it on the fatal-error screen.
///
///   design.require(design.DML_ATTACH());
///   if (design.found(design.DML_FIND_KEY(Set::LDSDIAGS, name))) ...
class Design : public database::Database {
 public:
  /// While another program keeps the design locked, the message row says so, and Esc stops the
  /// wait.
  Design(host::Machine& machine, Forms& forms);

  /// These give the status back, if it is allowed.
  database::Status DBCHECK(database::Status status, StatusSet allowed);
  database::Status DBCHECKX(database::Status status, StatusSet allowed, int code);

  // The usual checks: DBCHECKX for a numbered step, else DBCHECK.
  /// Allows only `done`.
  void require(database::Status status, Step step = {});
  /// Allows `done` and `none`; true for `done`.
  bool found(database::Status status, Step step = {});
  template <typename T>
  T value_of(database::Reading<T> reading, Step step = {}) {
    require(reading.status, step);
    return std::move(reading.value);
  }

  /// An item of the current record.
  std::string item(database::Item which, Step step = {}) {
    return value_of(DML_GET_ITEM(which), step);
  }

  /// Empty when none is stored.
  std::string CO_GETDEFAULT(std::string_view key);
  /// An empty value removes the default. A value that this program read and leaves as it was is
  /// no change: if another program has stored a default since, that stays.
  void CO_SETDEFAULT(std::string_view value, std::string_view key);
  /// The form shows not the default as it was read, so that what the program stores for it is the
  /// user's choice.
  void not_shown(std::string_view key) { known_defaults_.erase(std::string(key)); }
  /// Makes the defaults stored until `end_defaults`, and whatever else is changed meanwhile, one
  /// change, so that no other program's stores come between them.
  void begin_defaults();
  void end_defaults();

  /// The reference number after the highest in a set that is ordered by that item.
  std::string CO_NEXTREF(database::Set set, database::Item reference);

 private:
  database::Status check(database::Status status, StatusSet allowed, Step step);

  Forms& forms_;
  /// Each default as this program last read or stored it.
  std::map<std::string, std::string, std::less<>> known_defaults_;
};

}  // namespace support
