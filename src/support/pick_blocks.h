#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/programs.h"
#include "host/screen.h"
#include "host/shared_blocks.h"
#include "support/key_set.h"

/// The blocks that a program shares with the pick programs; docs/formats/blocks.md has their
/// bytes. Writing cuts every text and list to its capacity, and so does reading.
namespace support {

inline constexpr host::FarAddress nil{};

/// The rows and columns that a window's frame stands on.
struct Frame {
  int bottom = 0, left = 0, top = 0, right = 0;
  bool operator==(const Frame&) const = default;
};

struct PickWindow {
  static constexpr std::size_t size = 4008;
  /// In the place of the bottom row.
  static constexpr int not_open = -1;

  Frame frame{.bottom = not_open};
  /// What lay under the window, each cell at its place on the screen.
  std::array<std::array<host::Cell, host::screen_columns>, host::screen_rows> cells{};
};

PickWindow read_pick_window(const host::SharedBlocks& blocks, host::FarAddress at);
void write_pick_window(host::SharedBlocks& blocks, host::FarAddress at, const PickWindow& window);

/// VOK serves the first two kinds, VOM the others.
enum class PickKind : std::uint8_t {
  /// The source is file patterns with blanks between; the list shows whole names.
  file_patterns,
  /// The source is an extension; the list shows the names without it.
  file_extension,
  /// The source is a set of the design database.
  database_set,
  database_records,
};

struct PickColumn {
  std::string item;
  /// Within an entry of the list, from 1.
  int line = 1;
  int column = 1;
  int width = 0;
  /// Whether this column's text is the answer.
  bool selected = false;
};

struct PickText {
  std::string label;
  std::string text;
  bool flag = false;
};

struct PickAttributes {
  host::Attribute frame = 0;
  host::Attribute text = 0;
  host::Attribute selection = 0;
};

struct PickResult {
  static constexpr std::size_t text_capacity = 40;

  /// The preset selection on the way in, the chosen entry on the way out.
  std::string text;
  /// The 127 bytes behind the text, which are the pick program's to use.
  std::string rest;
};

struct PickRequest {
  static constexpr std::size_t size = 786;
  static constexpr std::size_t most_columns = 6;
  static constexpr std::size_t most_texts = 4;

  host::FarAddress window;
  bool window_changed = false;
  bool list_changed = false;
  Frame frame;
  PickAttributes attributes;
  PickKind kind{};
  std::string source;
  std::vector<PickColumn> columns;
  std::vector<PickText> texts;
  /// The keys that end the pick.
  KeySet keys;
  PickResult result;
  /// Esc when nothing was chosen.
  KeyCode key = 0;
};

PickRequest read_pick_request(const host::SharedBlocks& blocks, host::FarAddress at);
void write_pick_request(host::SharedBlocks& blocks, host::FarAddress at,
                        const PickRequest& request);

/// Writes only the result area and the key, as a pick program does: the bytes before them are the
/// caller's, even where they make no sense.
void write_pick_answer(host::SharedBlocks& blocks, host::FarAddress at, const PickRequest& request);

/// The command tail that hands a request to a pick program, and the way back from its words.
std::string pick_command_tail(host::FarAddress request);
std::optional<host::FarAddress> pick_request_address(const host::Arguments& arguments);

}  // namespace support
