#pragma once

#include <cstdint>

namespace database {

/// What every DML operation answers. The fatal-error screen shows the number.
enum class [[nodiscard]] Status : std::uint16_t{
    done = 0,
    /// The set or item does not go with the record that the operation works on.
    wrong_record_type = 2,
    /// The record, member, owner or slot that the operation starts from has not been set.
    no_currency = 3,
    /// A record that another one names, or that was found before, does not exist.
    record_missing = 4,
    /// A change breaks a rule of the schema.
    change_refused = 5,
    already_member = 11,
    not_member = 12,
    full = 17,
    bad_interrupt = 30,
    no_database = 60,
    /// Another program has kept the database locked for too long.
    busy = 70,
    write_protected = 71,
    storage_failure = 72,
    /// Not found, no further member, or an empty set.
    none = 255,
};

constexpr int number(Status status) { return static_cast<int>(status); }

/// The answer of an operation that reads; the value counts only with `Status::done`.
template <typename T>
struct [[nodiscard]] Reading {
  Status status;
  T value{};
};

}  // namespace database
