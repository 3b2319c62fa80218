/*
 * Converts between code page 437 and UTF-8 through two tables whose positions are the byte values.
 * The way out shows control codes as pictures, but the way back looks only in the upper half, so
 * those pictures become '?' and a round trip does not restore them.
 */
#include "host/code_page.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace host {
namespace {

constexpr std::u16string_view control_pictures = u" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr char16_t delete_picture = u'⌂';
constexpr std::u16string_view upper_half =
    u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(control_pictures.size() == 0x20 && upper_half.size() == 0x80);

char16_t glyph(std::uint8_t byte) {
  if (byte < 0x20) return control_pictures[byte];
  if (byte < 0x7F) return byte;
  return byte == 0x7F ? delete_picture : upper_half[byte - 0x80U];
}

char byte_of(char32_t code) {
  // Checked before the cast, which would otherwise fold 0x100C7 onto 0xC7, a letter in the table.
  if (code > 0xFFFF) return '?';
  const auto index = upper_half.find(static_cast<char16_t>(code));
  return index == std::u16string_view::npos ? '?' : static_cast<char>(0x80 + index);
}

bool printable(char byte) {
  const auto code = static_cast<std::uint8_t>(byte);
  return code >= 0x20 && code < 0x7F;
}

}  // namespace

std::string to_utf8(std::string_view cp437) {
  std::string utf8;
  for (const char byte : cp437) {
    const unsigned code = glyph(static_cast<std::uint8_t>(byte));
    if (code < 0x80) {
      utf8 += static_cast<char>(code);
      continue;
    }
    // No glyph lies above 0xFFFF, so three bytes suffice. For 0xE9 the two bytes are 0xC3 and
    // 0xA9.
    if (code < 0x800) {
      utf8 += static_cast<char>(0xC0 | code >> 6);
    } else {
      utf8 += static_cast<char>(0xE0 | code >> 12);
      utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  }
  return utf8;
}

std::string from_utf8(std::string_view utf8) {
  // Printable ASCII, which most text is, stays as it is.
  auto at = static_cast<std::size_t>(std::ranges::find_if_not(utf8, printable) - utf8.begin());
  std::string cp437(utf8.substr(0, at));
  if (at == utf8.size()) return cp437;
  cp437.reserve(utf8.size());
  while (at < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[at++]);
    if (lead < 0x80) {
      cp437 += lead < 0x20 || lead == 0x7F ? '?' : static_cast<char>(lead);
      continue;
    }
    // The leading ones give the sequence length: 0xE2 has three, and the mask 0x0F leaves its
    // payload, 2. A stray continuation byte has one and ends as '?'.
    const int length = std::countl_one(lead);
    char32_t code = lead & (0x7FU >> length);
    int seen = 1;
    // Stops in front of a byte that does not continue the sequence, so that byte is decoded afresh
    // and the broken part costs a single '?'.
    for (; seen < length && at < utf8.size() && (utf8[at] & 0xC0) == 0x80; ++seen) {
      code = code << 6 | (static_cast<std::uint8_t>(utf8[at++]) & 0x3FU);
    }
    cp437 += seen == length && length > 1 ? byte_of(code) : '?';
  }
  return cp437;
}

bool is_printable_ascii(std::string_view text) {
  // Eight bytes at a time: none may have its top bit set, be below a blank or be DEL.
  constexpr std::uint64_t ones = 0x0101010101010101U;
  constexpr std::uint64_t tops = 0x8080808080808080U;
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, text.data() + at, sizeof bytes);
    // A byte below 0x20 borrows and sets its top bit. The first borrow can only start at such a
    // byte, so good text is not flagged.
    const std::uint64_t below_blank = (bytes - 0x20 * ones) & ~bytes;
    // Turns DEL into a zero byte, which the subtraction of one then exposes in the same way.
    const std::uint64_t del = bytes ^ (0x7F * ones);
    if (((bytes | below_blank | ((del - ones) & ~del)) & tops) != 0) return false;
  }
  return std::ranges::all_of(text.substr(at), printable);
}

}  // namespace host
