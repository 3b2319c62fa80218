/*
 * Claims the design directory for one upload, or shows the user why it cannot and returns nothing.
 */
#include "console/design_claim.h"

namespace console {

std::optional<host::Claim> claim_design(Console& console) {
  auto claim = console.disk.claim(".");
  if (claim) return std::move(*claim);
  if (claim.error() == host::DosError::sharing_violation) {
    console.status.status_message("An upload is already running in this design");
  } else {
    console.errors.check(claim.error(), ".");
  }
  return std::nullopt;
}

}  // namespace console
