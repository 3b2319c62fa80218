/*
 * Passes short texts between programs through a block of shared memory. The block's address
 * travels as a word made by address_word; MN_ATTACH turns that word back into an address, which
 * MN_PUTSLOT and MN_GETSLOT then work on, so attaching comes first.
 */
#include "support/mnu000_answers.h"

#include <charconv>
#include <optional>

#include "host/strings.h"
#include "support/stx000_strings.h"

namespace support {
namespace {

constexpr std::size_t address_digits = 4;

// All four digits must be there: in "@2000:0000", offset 1 gives hexadecimal 2000 and offset 6
// gives 0.
std::optional<std::uint16_t> address_part(std::string_view word, std::size_t offset) {
  if (word.size() < offset + address_digits) return std::nullopt;
  std::uint16_t value = 0;
  const char* const end = word.data() + offset + address_digits;
  if (std::from_chars(word.data() + offset, end, value, 16).ptr != end) return std::nullopt;
  return value;
}

std::optional<std::size_t> slot_offset(char slot) {
  if (slot < '1' || slot > '5') return std::nullopt;
  // Slot '3' starts at 2 * 82 = 164.
  return static_cast<std::size_t>(slot - '1') * ParameterBlock::slot_size;
}

}  // namespace

std::string ParameterBlock::address_word(host::FarAddress block) {
  return '@' + host::pad_left(hexadecimal(block.segment), address_digits, '0') + ':' +
         host::pad_left(hexadecimal(block.offset), address_digits, '0');
}

void ParameterBlock::MN_ATTACH(std::string_view address_word) {
  const auto segment = address_part(address_word, 1);
  const auto offset = address_part(address_word, 6);
  address_ = segment && offset ? host::FarAddress{*segment, *offset} : host::FarAddress{};
}

void ParameterBlock::MN_PUTSLOT(char slot, std::string_view text) {
  const auto offset = slot_offset(slot);
  if (!offset || text.size() > slot_capacity) return;
  // The block is read and written back as a whole, so the other four slots keep their texts.
  std::string block = blocks_.read(address_, size);
  host::put_counted_text(block, *offset, slot_capacity, text);
  blocks_.write(address_, block);
}

std::string ParameterBlock::MN_GETSLOT(char slot) const {
  const auto offset = slot_offset(slot);
  return offset ? host::get_counted_text(blocks_.read(address_, size), *offset, slot_capacity) : "";
}

}  // namespace support
