#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace host {

struct BlockTable;

/// A real-mode address; 0:0 is nil.
struct FarAddress {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  bool operator==(const FarAddress&) const = default;
};

/// The memory that a program and its children hand each other by segment and offset. Whatever
/// lies outside a live block reads as zeros and takes no writes.
class SharedBlocks {
 public:
  explicit SharedBlocks(BlockTable& table) : table_(table) {}

  /// A block of zeros, up to 8 KB; none when the memory is used up.
  std::optional<FarAddress> allocate(std::size_t size);
  void release(FarAddress block);

  std::string read(FarAddress at, std::size_t size) const;
  void write(FarAddress at, std::string_view bytes);

  /// Where the database keeps its currency for the programs that its user starts: 8 KB, zeros at
  /// first.
  std::span<std::byte> database_currency();

 private:
  std::span<char> bytes_from(FarAddress at) const;

  BlockTable& table_;
};

}  // namespace host
