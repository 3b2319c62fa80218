#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "host/error.h"

namespace host {

/// Owns a file descriptor.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int number) : number_(number) {}
  Descriptor(Descriptor&& other) noexcept : number_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(number_, other.number_);
    return *this;
  }
  ~Descriptor();

  explicit operator bool() const { return number_ >= 0; }
  int get() const { return number_; }
  int release() { return std::exchange(number_, -1); }

 private:
  int number_ = -1;
};

/// The DOS error for `errno`; `otherwise` where DOS has none that says more.
DosError last_error(DosError otherwise = DosError::general_failure);

/// Writes until all is written or a write fails, and says how much went. Safe in a signal handler.
std::size_t write_fully(int descriptor, std::string_view bytes);

/// The same for the user's terminal or log, which is waited for however slow it is.
void write_output(int descriptor, std::string_view bytes);

/// Empty when the variable is not set.
std::string environment(const std::string& name);

/// Empty when the directory has been removed.
std::string working_directory();

std::string absolute(const std::string& host_path);

/// The absolute path without links; empty when it leads nowhere.
std::string existing_real_path(const std::string& host_path);

/// The directory part of a host path, with its closing slash; "./" when it has none.
std::string directory_of(const std::string& host_path);

}  // namespace host
