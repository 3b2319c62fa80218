#pragma once

#include <string>
#include <vector>

#include "host/holds.h"

namespace host {

/// What the host layer does with holds behind their interface.
struct HoldAccess {
  /// Opens the host file with the flags and locks it without waiting; a hold that the parent
  /// handed over on the same file is taken at once.
  static Result<Hold> take(const std::string& host_path, int flags);
  static int descriptor(const Hold& hold) { return hold.descriptor_; }
};

/// How a child learns of the holds that it shares: "descriptor:device:inode;" each. A descriptor
/// counts as handed over only while it is the one that has the lock, which no value in the
/// environment can make true: only an open descriptor that a hold's start kept open.
inline constexpr const char* holds_variable = "WORKBENCH_HOLDS";

/// Reads once, at the start of the program, what its parent handed over, and keeps every one of
/// those descriptors from the programs that this one starts. Anything that does not prove to be a
/// hold of the parent's is ignored.
void take_over_handed_holds();

struct HandOver {
  /// "WORKBENCH_HOLDS=...", or empty.
  std::string setting;
  /// To be kept open across the child's exec.
  std::vector<int> descriptors;
};

HandOver hand_over(const std::vector<const Hold*>& holds);

}  // namespace host
