/*
 * Takes the hold on the design directory and passes the result on, after a message that fits the
 * failure: another holder, a disk without locks, or some other error.
 */
#include "console/design_hold.h"

namespace console {

host::Result<host::Hold> hold_design(Console& console) {
  auto hold = console.disk.hold(".");
  if (hold) return hold;
  if (hold.error() == host::held_by_another) {
    console.status.status_message("An upload is already running in this design");
  } else if (hold.error() == host::no_locks) {
    console.status.status_message(
        "This design's disk cannot lock files, so an upload here cannot be kept apart from "
        "another");
  } else {
    console.errors.check(hold.error(), ".");
  }
  return hold;
}

}  // namespace console
