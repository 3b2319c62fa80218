/*
 * Writes numbers to the screen and reads them from fields. The input routines let the user edit a
 * text, convert it, and on failure show a message and go round again with the rejected text, so
 * that it can be corrected instead of retyped. The value changes only after a successful
 * conversion: Esc and an empty field both give back the number passed in, and the key and the
 * empty flag tell the caller which it was.
 */
#include <charconv>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>

#include "support/fmx000_forms.h"
#include "support/stx000_strings.h"

namespace support {
namespace {

std::optional<float> real_number(std::string_view text) {
  float value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  // The whole text must be used up: from_chars stops at the second point of 1.2.3, so that is no
  // number.
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace

void Forms::FM_SHOWCHAR(Position at, Attribute attribute, char character) {
  FM_WRITE(at, attribute, {&character, 1});
}

void Forms::FM_SHOWINT(Position at, Attribute attribute, std::int16_t value) {
  FM_SHOWLONG(at, attribute, value);
}

void Forms::FM_SHOWWORD(Position at, Attribute attribute, std::uint16_t value) {
  // A 32-bit signed number holds the whole unsigned 16-bit range, so 65535 is not shown as
  // negative.
  FM_SHOWLONG(at, attribute, value);
}

void Forms::FM_SHOWLONG(Position at, Attribute attribute, std::int32_t value) {
  FM_WRITE(at, attribute, std::to_string(value));
}

void Forms::FM_SHOWREAL(Position at, int decimals, Attribute attribute, float value) {
  std::ostringstream text;
  // With two decimals, 3.14159 is written as 3.14.
  text << std::fixed << std::setprecision(decimals) << value;
  FM_WRITE(at, attribute, text.str());
}

template <typename Number>
Input<Number> Forms::get_number(Position at, const KeySet& exit, int width, Number value,
                                int position) {
  constexpr std::int64_t highest = std::numeric_limits<Number>::max();
  // A signed range is symmetric, so 16 bits allow -32767 to 32767; an unsigned one starts at 0.
  constexpr std::int64_t lowest = std::numeric_limits<Number>::is_signed ? -highest : 0;
  TextInput typed{.value = std::to_string(value), .position = position};
  for (;; FM_ERROR(message::not_a_number)) {
    typed = FM_GETDECIMAL(at, exit, width, typed.value, typed.position);
    if (typed.key == key::escape || typed.empty) break;
    if (const auto number = whole_number(typed.value, lowest, highest)) {
      value = static_cast<Number>(*number);
      break;
    }
  }
  return {typed.key, value, typed.position, typed.empty};
}

Input<std::int16_t> Forms::FM_GETINT(Position at, const KeySet& exit, int width, std::int16_t value,
                                     int position) {
  return get_number(at, exit, width, value, position);
}

Input<std::uint16_t> Forms::FM_GETWORD(Position at, const KeySet& exit, int width,
                                       std::uint16_t value, int position) {
  return get_number(at, exit, width, value, position);
}

Input<std::int32_t> Forms::FM_GETLONG(Position at, const KeySet& exit, int width,
                                      std::int32_t value, int position) {
  return get_number(at, exit, width, value, position);
}

RealInput Forms::FM_GETREAL(Position at, const KeySet& exit, int width, std::string_view text,
                            float minimum, float maximum, float value, int position) {
  constexpr KeySet allowed = characters::digits | KeySet::of(".");
  TextInput typed{.value = std::string(text), .position = position};
  for (;;) {
    typed = FM_GETFIELD(at, exit, width, allowed, typed.value, typed.position);
    if (typed.key == key::escape || typed.empty) break;
    const auto number = real_number(typed.value);
    // Both ends belong to the range. Unlike the editor's Limits, a minimum and maximum of 0 allow
    // only 0, and the check applies to each exit key but Esc.
    if (number && *number >= minimum && *number <= maximum) {
      value = *number;
      break;
    }
    FM_ERROR(number ? message::out_of_range : message::not_a_number);
  }
  // The typed text goes back beside the value, since the float cannot tell 1.50 from 1.5.
  return {{typed.key, value, typed.position, typed.empty}, typed.value};
}

}  // namespace support
