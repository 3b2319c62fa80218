#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/shared_blocks.h"

namespace support {

/// Five slots, '1' to '5', in the menu program's memory, for the answers of the programs that it
/// starts. The menu allocates `size` bytes and attaches to them like any other program.
class ParameterBlock {
 public:
  static constexpr std::size_t slot_capacity = 80;
  static constexpr std::size_t slot_size = 82;
  static constexpr std::size_t size = 5 * slot_size;

  explicit ParameterBlock(host::SharedBlocks& blocks) : blocks_(blocks) {}

  /// The command word that names a block, such as "@2000:0000".
  static std::string address_word(host::FarAddress block);

  /// After a word that is no address, the slots are empty and stay so.
  void MN_ATTACH(std::string_view address_word);
  /// Does nothing for an unknown slot or a text that is too long.
  void MN_PUTSLOT(char slot, std::string_view text);
  std::string MN_GETSLOT(char slot) const;

 private:
  host::SharedBlocks& blocks_;
  host::FarAddress address_;
};

}  // namespace support
