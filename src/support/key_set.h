/*
 * Gives each key a one-byte code and keeps sets of such codes as one bit per number. The sets can
 * be built at compile time, from characters, from ranges or by joining others with |. A set can
 * also be carried as a plain string of bytes and read back from it.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace support {

/// An ordinary key is its character, an extended key its BIOS scan code plus 120.
using KeyCode = std::uint8_t;

namespace key {
inline constexpr KeyCode ctrl_break = 3;
inline constexpr KeyCode backspace = 8;
inline constexpr KeyCode tab = 9;
inline constexpr KeyCode enter = 13;
inline constexpr KeyCode escape = 27;
inline constexpr KeyCode ctrl_backspace = 127;
// From here on the codes are scan codes plus 120, so Shift-Tab is 15 + 120. They share their
// numbers with characters from 128 up: 179 may be F1 or the character 179.
inline constexpr KeyCode shift_tab = 135;
inline constexpr KeyCode f1 = 179;
inline constexpr KeyCode f2 = 180;
inline constexpr KeyCode f3 = 181;
inline constexpr KeyCode f4 = 182;
inline constexpr KeyCode f9 = 187;
inline constexpr KeyCode home = 191;
inline constexpr KeyCode up = 192;
inline constexpr KeyCode page_up = 193;
inline constexpr KeyCode left = 195;
inline constexpr KeyCode right = 197;
inline constexpr KeyCode end = 199;
inline constexpr KeyCode down = 200;
inline constexpr KeyCode page_down = 201;
inline constexpr KeyCode insert = 202;
inline constexpr KeyCode del = 203;
inline constexpr KeyCode ctrl_left = 235;
inline constexpr KeyCode ctrl_right = 236;
}  // namespace key

/// A set of the numbers 0 to 255: keys, characters or database statuses.
class KeySet {
 public:
  // 32 bytes of 8 bits give the 256 numbers.
  static constexpr std::size_t encoded_size = 32;

  constexpr KeySet() = default;
  constexpr KeySet(std::initializer_list<KeyCode> codes) {
    for (const KeyCode code : codes) add(code);
  }

  static constexpr KeySet of(std::string_view characters) {
    KeySet set;
    // The cast brings a character from 128 up, negative where char is signed, back to its number.
    for (const char character : characters) set.add(static_cast<KeyCode>(character));
    return set;
  }

  /// Both ends belong to it.
  static constexpr KeySet range(int first, int last) {
    KeySet set;
    // The counter is an int because a KeyCode would wrap from 255 to 0 and the loop for a last of
    // 255 would not end. The first number has to be 0 or more.
    for (int code = first; code <= last && code <= 255; ++code) set.add(static_cast<KeyCode>(code));
    return set;
  }

  /// A number outside 0 to 255 is in no set.
  constexpr bool contains(int code) const {
    // The range is tested before the array is touched: 256 would ask for byte 32, one past the
    // end.
    return code >= 0 && code <= 255 &&
           (bytes_[static_cast<std::size_t>(code / 8)] & bit(code)) != 0;
  }
  // Without this overload a signed char from 128 up would reach the int one as a negative number
  // and be in no set.
  constexpr bool contains(char character) const {
    return contains(static_cast<KeyCode>(character));
  }

  friend constexpr KeySet operator|(KeySet a, const KeySet& b) {
    for (std::size_t n = 0; n < encoded_size; ++n) a.bytes_[n] |= b.bytes_[n];
    return a;
  }
  bool operator==(const KeySet&) const = default;

  /// Element n is bit 7 - n mod 8 of byte n div 8.
  std::string encode() const { return {bytes_.begin(), bytes_.end()}; }
  static KeySet decode(std::string_view bytes) {
    KeySet set;
    for (std::size_t n = 0; n < encoded_size; ++n) {
      // at() throws when there are fewer than 32 bytes; bytes after those are ignored.
      set.bytes_[n] = static_cast<std::uint8_t>(bytes.at(n));
    }
    return set;
  }

 private:
  static constexpr std::uint8_t bit(int code) {
    // Number 0 is the highest bit of its byte. Esc, 27, is in byte 3 with 27 % 8 = 3, so its mask
    // is 0x80 >> 3 = 0x10.
    return static_cast<std::uint8_t>(0x80 >> code % 8);
  }
  constexpr void add(KeyCode code) { bytes_[code / 8U] |= bit(code); }

  std::array<std::uint8_t, encoded_size> bytes_{};
};

namespace characters {
inline constexpr KeySet lower_case = KeySet::range('a', 'z');
inline constexpr KeySet upper_case = KeySet::range('A', 'Z');
inline constexpr KeySet digits = KeySet::range('0', '9');
// The range stops at '}', so '~' is not in it although file names may have it.
inline constexpr KeySet printable = KeySet::range(' ', '}');
inline constexpr KeySet name_punctuation = KeySet::of(" -_{}");
inline constexpr KeySet letters = lower_case | upper_case;
// Joined from the sets above, which therefore have to stand before it.
inline constexpr KeySet letters_and_digits = letters | digits;
inline constexpr KeySet path = letters_and_digits | KeySet::of(":\\");
}  // namespace characters

}  // namespace support
