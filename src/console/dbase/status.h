#pragma once

#include <optional>
#include <utility>

namespace dbase {

enum class Code {
  ok = 0,
  /// A bad handle or mode, no free slot, or a failed open, seek, read or close.
  fundamental = 1,
  not_dbase = 2,
  out_of_range = 3,
  write_failure = 4,
  unrecognised = 5,
  bad_index = 10,
  out_of_memory = 12,
  lock_refused = 20,
  already_locked = 21,
  range_locked = 22,
  file_locked = 23,
  count_locked = 24,
  not_locked = 25,
  region_free = 26,
};

/// How an operation went. The library shows nothing itself.
struct [[nodiscard]] Status {
  Code code = Code::ok;
  /// The failure point: a number that only the one place in the library gives.
  int dbf_trace = 0;
  bool operator==(const Status&) const = default;
};

constexpr bool failed(Status status) { return status.code != Code::ok; }

/// A value, or the failure that stands in its place.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Status failure) : status_(failure) {}

  explicit operator bool() const { return value_.has_value(); }
  Status status() const { return status_; }

  const T& operator*() const { return value_.value(); }
  const T* operator->() const { return &value_.value(); }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace dbase
