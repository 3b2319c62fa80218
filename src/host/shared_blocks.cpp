/*
 * Hands out entries of a shared table as real-mode addresses and turns such addresses back into
 * bytes. An entry's address follows from its index alone, so programs sharing the table agree on
 * it. Reading, writing and releasing rely on `bytes_from`, which gives an empty span outside a
 * live block.
 */
#include "host/shared_blocks.h"

#include <unistd.h>

#include <algorithm>

#include "host/internal/shared_area.h"

namespace host {
namespace {

constexpr std::size_t paragraph = 16;
constexpr std::size_t first_address = 0x20000;
constexpr std::size_t block_distance = Block::capacity;

// Several pairs can name one byte: 2000:0010 and 2001:0000 are both 0x20010.
std::size_t linear(FarAddress at) { return at.segment * paragraph + at.offset; }

}  // namespace

std::optional<FarAddress> SharedBlocks::allocate(std::size_t size) {
  if (size == 0 || size > Block::capacity) return std::nullopt;
  std::size_t address = first_address;
  for (Block& block : table_.blocks) {
    if (block.size == 0) {
      block = {.owner = getpid(), .size = size};
      // With blocks of 8 KB, the second entry lies at 0x22000 and gets segment 0x2200.
      return FarAddress{static_cast<std::uint16_t>(address / paragraph), 0};
    }
    address += block_distance;
  }
  return std::nullopt;
}

void SharedBlocks::release(FarAddress block) {
  // Only a block's first byte matches; an address further inside it releases nothing.
  const char* const start = bytes_from(block).data();
  for (Block& candidate : table_.blocks) {
    if (candidate.bytes.data() == start) candidate.size = 0;
  }
}

std::span<char> SharedBlocks::bytes_from(FarAddress at) const {
  if (linear(at) < first_address) return {};
  const std::size_t index = (linear(at) - first_address) / block_distance;
  const std::size_t offset = (linear(at) - first_address) % block_distance;
  if (index >= table_.blocks.size()) return {};
  Block& block = table_.blocks[index];
  // The limit is the size asked for, not the capacity: in a block of 100 bytes, offset 99 gives
  // one byte and offset 100 none.
  if (offset >= block.size) return {};
  return std::span(block.bytes).subspan(offset, block.size - offset);
}

std::string SharedBlocks::read(FarAddress at, std::size_t size) const {
  const auto live = bytes_from(at);
  std::string bytes(size, '\0');
  std::copy_n(live.begin(), std::min(size, live.size()), bytes.begin());
  return bytes;
}

void SharedBlocks::write(FarAddress at, std::string_view bytes) {
  const auto live = bytes_from(at);
  std::copy_n(bytes.begin(), std::min(bytes.size(), live.size()), live.begin());
}

std::span<std::byte> SharedBlocks::database_currency() { return table_.database_currency; }

}  // namespace host
