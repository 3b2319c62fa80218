#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

/// Plots must come out the same everywhere, so every rounding is spelled out: reals are stored in
/// single precision and computed in double precision, and factors are fixed-point numbers.
namespace plot {

inline constexpr int fraction_bits = 10;
inline constexpr std::int64_t fixed_one = 1 << fraction_bits;

/// Rounds to single precision, stopping at the ends of its range.
constexpr float single(double value) {
  constexpr double largest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -largest, largest));
}

/// Truncates toward zero, stopping at the ends of the type's range.
template <typename Integer>
constexpr Integer truncated(double value) {
  return static_cast<Integer>(std::clamp<double>(value, std::numeric_limits<Integer>::min(),
                                                 std::numeric_limits<Integer>::max()));
}

constexpr std::int32_t to_fixed(float factor) {
  return truncated<std::int32_t>(double{factor} * fixed_one);
}

/// Rounds toward minus infinity.
constexpr std::int64_t times_fixed(std::int64_t value, std::int64_t factor) {
  return (value * factor) >> fraction_bits;
}

/// What a signed 16-bit word keeps of the value.
constexpr int low_word(std::int32_t value) { return static_cast<std::int16_t>(value); }

}  // namespace plot
