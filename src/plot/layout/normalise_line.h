#pragma once

#include <algorithm>
#include <string>

#include "host/strings.h"

namespace plot::layout {

/// Turns all but printable ASCII into blanks, and drops the blanks at both ends.
inline std::string normalise_line(std::string line) {
  std::ranges::replace_if(
      line, [](unsigned char c) { return c < ' ' || c > '~'; }, ' ');
  return std::string(host::trim(line));
}

}  // namespace plot::layout
