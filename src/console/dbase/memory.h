#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace dbase {

/// Gives a string or vector `size` fresh elements; false where there is no memory for them.
template <typename Container>
[[nodiscard]] bool allocate(Container& container, std::int64_t size) {
  try {
    container.assign(static_cast<std::size_t>(size), typename Container::value_type{});
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

}  // namespace dbase
