#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/dw000_windows.h"
#include "support/pick_blocks.h"
#include "support/program_start.h"

namespace support {

struct Picked {
  KeyCode key = key::escape;
  /// None after Esc.
  std::optional<PickResult> result;
};

class PickList;

/// Hands pick lists to the pick programs, VOK for files and VOM for the design database.
///
///   PickList list = picks.GI_NEW();
///   list.GI_SETWINDOW({.bottom = 19, .left = 24, .top = 10, .right = 56});
///   list.GI_SETSOURCE(PickKind::file_extension, "PSB");
///   const Picked picked = list.GI_PICK();
///   list.GI_CLOSE();
class Picks {
 public:
  Picks(host::SharedBlocks& blocks, Screen& screen, Windows& windows, ProgramStart& programs)
      : blocks_(blocks), screen_(screen), windows_(windows), programs_(programs) {}

  void GI_INIT(std::string_view program_directory, PickAttributes attributes);
  PickList GI_NEW();

 private:
  friend class PickList;

  host::SharedBlocks& blocks_;
  Screen& screen_;
  Windows& windows_;
  ProgramStart& programs_;
  std::string directory_;
  PickAttributes attributes_;
};

/// Owns a PickRequest and its PickWindow. Where there was no memory for them it is nil: it then
/// does nothing, and every pick ends with Esc.
class PickList {
 public:
  PickList(const PickList&) = delete;
  PickList& operator=(const PickList&) = delete;
  ~PickList() { GI_FREE(); }

  void GI_SETWINDOW(Frame frame);
  /// Starts afresh: no columns, texts or selection, and Enter and Esc as the ending keys.
  void GI_SETSOURCE(PickKind kind, std::string_view source);
  /// Columns beyond the sixth and texts beyond the fourth are dropped.
  void GI_ADDCOLUMN(const PickColumn& column);
  void GI_ADDTEXT(const PickText& text);
  void GI_SETSELECTION(std::string_view text);
  void GI_SETKEYS(const KeySet& keys);

  /// The list stays on the screen until GI_CLOSE. A pick program that cannot be started gives Esc.
  Picked GI_PICK();
  /// Runs the pick program with this key preset, and gives the key that it leaves.
  KeyCode GI_RUNKEY(KeyCode key);

  void GI_CLOSE();
  void GI_FREE();

  host::FarAddress address() const { return request_; }

 private:
  friend class Picks;
  PickList(Picks& picks, host::FarAddress request, host::FarAddress window)
      : picks_(picks), request_(request), window_(window) {}

  template <typename Change>
  void change(Change change);
  KeyCode GI_RUN();

  Picks& picks_;
  host::FarAddress request_;
  /// Kept here too, since a pick program may overwrite the request's copy.
  host::FarAddress window_;
};

}  // namespace support
