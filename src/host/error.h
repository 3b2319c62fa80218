#pragma once

#include <optional>
#include <utility>

namespace host {

/// Every DOS error number that the host layer gives.
enum class [[nodiscard]] DosError{
    none = 0,
    invalid_function = 1,
    file_not_found = 2,
    path_not_found = 3,
    too_many_open_files = 4,
    access_denied = 5,
    invalid_handle = 6,
    out_of_memory = 8,
    bad_format = 11,
    invalid_drive = 15,
    current_directory = 16,
    not_same_device = 17,
    no_more_files = 18,
    write_protected = 19,
    not_ready = 21,
    seek_error = 25,
    write_fault = 29,
    read_fault = 30,
    general_failure = 31,
    sharing_violation = 32,
    lock_violation = 33,
    disk_full = 39,
};

constexpr int number(DosError error) { return static_cast<int>(error); }
constexpr bool failed(DosError error) { return error != DosError::none; }

/// A value, or the DOS error that stands in its place.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(DosError error) : error_(error) {}

  explicit operator bool() const { return value_.has_value(); }
  DosError error() const { return error_; }

  T& operator*() & { return value_.value(); }
  const T& operator*() const& { return value_.value(); }
  T operator*() && { return std::move(value_).value(); }
  T* operator->() { return &value_.value(); }
  const T* operator->() const { return &value_.value(); }

 private:
  std::optional<T> value_;
  DosError error_ = DosError::none;
};

/// Thrown to end the program early; `run_program` is the one place that catches it.
struct ProgramExit {
  int code;
};

/// The exit code of a program that needs a decision when its input has ended.
inline constexpr int exit_input_ended = 2;

}  // namespace host
