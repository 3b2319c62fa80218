/*
 * Puts a dialogue program's error handling, stored defaults and reference numbers on top of the
 * database calls. Statuses go through one check, which either hands them back or ends the program;
 * the routines for defaults and references report failures under codes of their own.
 * known_defaults_ links reading a default with storing it later: it shows whether the user changed
 * the value or another program did.
 */
#include "support/cox000_database.h"

#include <algorithm>
#include <chrono>

#include "host/strings.h"

namespace support {
namespace {

using database::Item;
using database::Set;
using database::Status;

constexpr int unexpected_status_code = 5;
constexpr int next_reference_code = 9;
constexpr int reference_overflow_code = 10;
constexpr int get_default_code = 17;
constexpr int set_default_code = 18;

constexpr int highest_reference = 99999;

/// A wait for another program that keeps the design locked, once it has lasted two seconds.
constexpr std::chrono::milliseconds wait_interval{20};
constexpr std::chrono::seconds wait_limit{60};

// A status of none is no failure here: a default that was never stored and a set without members
// are ordinary cases.
constexpr bool failed(Status status) { return status != Status::done && status != Status::none; }

}  // namespace

// The callbacks capture this, so the object has to stay where it was constructed for as long as a
// wait can call them.
Design::Design(host::Machine& machine, Forms& forms) : Database(machine), forms_(forms) {
  on_long_wait({.interval = wait_interval,
                .limit = wait_limit,
                .show =
                    [this] {
                      forms_.FM_CLEARLINE(message_row);
                      forms_.FM_WRITE(
                          {message_row, 0}, forms_.attributes().prompt,
                          "Another program is changing the design. Waiting ...  (Esc - Stop) ");
                    },
                .clear = [this] { forms_.FM_CLEARLINE(message_row); },
                .escape_ends = true});
}

Status Design::check(Status status, StatusSet allowed, Step step) {
  if (std::ranges::find(allowed, status) != allowed.end()) return status;
  // The database is finished before the fatal screen ends the program. Its own result is dropped,
  // so that the status reported is the one that caused the stop.
  static_cast<void>(DML_FINISH());
  // A numbered step appears as DBCHECKX with its number as the code: step 12 with a full database
  // gives code 12 and "DBCHECKX - Database full". Without a number it is DBCHECK and code 5.
  const std::string routine = step ? "DBCHECKX" : "DBCHECK";
  forms_.FM_FATAL(step.value_or(unexpected_status_code), number(status),
                  routine + (status == Status::full ? " - Database full"
                                                    : " - Unexpected database status code"));
}

Status Design::DBCHECK(Status status, StatusSet allowed) { return check(status, allowed, {}); }

Status Design::DBCHECKX(Status status, StatusSet allowed, int code) {
  return check(status, allowed, code);
}

void Design::require(Status status, Step step) {
  static_cast<void>(check(status, {Status::done}, step));
}

bool Design::found(Status status, Step step) {
  return check(status, {Status::done, Status::none}, step) == Status::done;
}

std::string Design::CO_GETDEFAULT(std::string_view key) {
  database::Reading<std::string> stored{DML_FIND_KEY(Set::V0300, key)};
  if (stored.status == Status::done) stored = DML_GET_ITEM(Item::SYSVAL);
  if (failed(stored.status)) {
    forms_.FM_FATAL(get_default_code, number(stored.status), "CO_GETDEFAULT database error");
  }
  // A missing default is remembered as empty. If the field is then left empty, CO_SETDEFAULT can
  // tell that from a deliberate removal.
  known_defaults_.insert_or_assign(std::string(key), stored.value);
  return stored.value;
}

void Design::CO_SETDEFAULT(std::string_view value, std::string_view key) {
  // One change, so that no other program stores the default between the look and the store.
  Status status = begin_change();
  // If the change cannot begin, its status is carried along instead, and the steps below are
  // passed over up to the fatal error.
  database::Reading<std::string> stored{status == Status::done ? DML_FIND_KEY(Set::V0300, key)
                                                               : status};
  const bool found = stored.status == Status::done;
  if (found) stored = DML_GET_ITEM(Item::SYSVAL);
  status = stored.status;
  const auto known = known_defaults_.find(key);
  // Example: this program read A and the user left A, but B has been stored since. Nothing is
  // written, B stays, and B becomes the known value. Had the user entered C, C would replace B. A
  // key that is not in known_defaults_ never counts as changed by another.
  const bool changed_by_another =
      known != known_defaults_.end() && known->second == value && stored.value != known->second;
  if (!failed(status) && !changed_by_another) {
    if (found) {
      // An empty value deletes the record found; if there was none, nothing is done and the status
      // stays none, which still passes as success.
      status = value.empty() ? DML_DELETE() : DML_PUT_ITEM(Item::SYSVAL, value);
    } else if (!value.empty()) {
      database::Record record(database::RecordType::SYSPARAM);
      record.put(Item::SYSKEY, key);
      record.put(Item::SYSVAL, value);
      status = DML_STORE(record);
    }
    // The value as it reads from now on.
    stored.value.clear();
    if (status == Status::done && !value.empty()) {
      // Read back rather than taken from the argument, because the next call compares
      // known_defaults_ with what the database returns.
      stored = DML_GET_ITEM(Item::SYSVAL);
      status = stored.status;
    }
  }
  // Ends the change even when nothing was written, since it was begun before the look.
  if (!failed(status)) status = end_change();
  if (failed(status)) {
    forms_.FM_FATAL(set_default_code, number(status), "CO_SETDEFAULT database error");
  }
  known_defaults_.insert_or_assign(std::string(key), stored.value);
}

void Design::begin_defaults() {
  // Should it fail, each default is stored on its own, and says so if that fails too.
  static_cast<void>(begin_change());
}

// Has to follow begin_defaults(). A failure to complete the group as a whole comes out here, after
// the single stores have passed.
void Design::end_defaults() {
  const Status status = end_change();
  if (failed(status)) {
    forms_.FM_FATAL(set_default_code, number(status), "CO_SETDEFAULT database error");
  }
}

// Relies on the set's order: only the last member is read. Nothing is reserved, so a second call
// before the new record is stored gives the same number again.
std::string Design::CO_NEXTREF(Set set, Item reference) {
  database::Reading<std::string> highest{DML_FIND_LAST(set)};
  if (highest.status == Status::done) highest = DML_GET_MEMBER_ITEM(reference, set);
  if (failed(highest.status)) {
    forms_.FM_FATAL(next_reference_code, number(highest.status), "CO_NEXTREF database error");
  }
  const int last = host::leading_number(highest.value);
  // With 99998 as the last number, 99999 is still given out; the call after that one is stored
  // ends the program.
  if (last >= highest_reference) {
    forms_.FM_FATAL(reference_overflow_code, 0, "Reference number overflow");
  }
  return database::fit_to(reference, std::to_string(last + 1));
}

}  // namespace support
