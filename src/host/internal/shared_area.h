#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/internal/posix.h"
#include "host/keyboard.h"
#include "host/screen.h"

namespace host {

class Cells {
 public:
  Cell& operator[](Position at) { return cells_[index(at)]; }
  const Cell& operator[](Position at) const { return cells_[index(at)]; }

 private:
  static std::size_t index(Position at) {
    const int index = at.row * screen_columns + at.column;
    return static_cast<std::size_t>(index);
  }
  std::array<Cell, std::size_t{screen_rows} * screen_columns> cells_;
};

constexpr std::uint32_t row_bit(int row) { return 1U << row; }

struct ScreenState {
  Cells cells;
  Position cursor;
  CursorShape cursor_shape;
  int mode = 3;
  unsigned bells = 0;
  /// A program that never draws leaves the terminal's contents alone.
  bool used = false;
  /// The rows whose text has changed since the log last had them.
  std::uint32_t unlogged_rows = 0;
};

/// What the terminal shows, so that a child goes on painting where its parent stopped.
struct TerminalState {
  enum class Contents { foreign, doubtful, known };
  Contents contents = Contents::foreign;
  Cells shown;
  Position cursor;
  bool cursor_visible = true;
  int rows = 0;
  int columns = 0;
  int first_row = 0;
  /// The terminal's last row with text on it; the shell's prompt belongs below.
  int last_text_row = 0;
  unsigned bells = 0;
};

struct KeyboardState {
  std::array<Key, 16> stored;
  std::size_t stored_count = 0;
  bool insert_on = false;
  /// Bytes that were read to find the end of a key and belong to the next.
  std::array<char, 32> unread{};
  std::size_t unread_count = 0;
  bool after_carriage_return = false;
};

struct Block {
  static constexpr std::size_t capacity = 8192;
  int owner = 0;
  /// 0 for a free block.
  std::size_t size = 0;
  std::array<char, capacity> bytes{};
};

struct BlockTable {
  std::array<Block, 32> blocks;
  alignas(std::max_align_t) std::array<std::byte, 8192> database_currency{};
};

/// All that a program shares with its children. Only one of them runs at a time.
struct SharedState {
  static constexpr std::uint64_t expected_mark = 0x776F726B62656E63;
  std::uint64_t mark = expected_mark;
  /// Counts the programs that have joined, which tells a parent whether its child is one of ours.
  unsigned programs = 0;
  ScreenState screen;
  TerminalState terminal;
  KeyboardState keyboard;
  BlockTable memory;
};

/// The mapping of the shared state: the parent's where there is one, else a new one.
class SharedArea {
 public:
  /// The environment variable that tells a child the area's descriptor.
  static constexpr const char* variable = "WORKBENCH_SHARED_AREA";

  SharedArea();
  SharedArea(const SharedArea&) = delete;
  SharedArea& operator=(const SharedArea&) = delete;
  ~SharedArea();

  SharedState& state() { return *state_; }
  int descriptor() const { return descriptor_.get(); }

  /// True in the program that made the area, which also answers for the terminal.
  bool is_first() const { return first_; }

 private:
  bool join();
  void create();

  Descriptor descriptor_;
  SharedState* state_ = nullptr;
  bool first_ = false;
};

}  // namespace host
