#pragma once

#include <optional>
#include <string_view>

#include "host/shared_blocks.h"
#include "support/dsx000_screen.h"
#include "support/pick_blocks.h"

namespace support {

/// Pop-up windows, each known by the address of its PickWindow, so that one program can open a
/// window and another close it. Nothing happens to a window that is nil, nor, apart from opening
/// and freeing it, to one that is not open.
class Windows {
 public:
  Windows(host::SharedBlocks& blocks, Screen& screen) : blocks_(blocks), screen_(screen) {}

  /// Nil when the memory is used up.
  host::FarAddress DW_NEW();
  void DW_FREE(host::FarAddress& window);

  void DW_OPEN(host::FarAddress window, Frame frame, Attribute attribute);
  /// Puts back what lay under the window.
  void DW_CLOSE(host::FarAddress window);

  void DW_CLEAR(host::FarAddress window, Attribute attribute);
  /// Row 1 and column 1 are the first inside the frame. A text is cut at the frame, with a mark.
  void DW_WRITE(host::FarAddress window, Position at, Attribute attribute, std::string_view text);
  void DW_SCROLL(host::FarAddress window, Scroll direction, Attribute attribute);

  /// All four are -1 for nil.
  Frame DW_GETRECT(host::FarAddress window) const;

 private:
  std::optional<Frame> open_frame(host::FarAddress window) const;

  host::SharedBlocks& blocks_;
  Screen& screen_;
};

}  // namespace support
