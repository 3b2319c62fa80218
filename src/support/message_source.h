#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace support {

struct MessageSourceError : std::runtime_error {
  MessageSourceError(int line_number, const std::string& reason)
      : std::runtime_error(reason), line(line_number) {}
  int line;
};

/// The bytes of MSFILE.BL for the lines of a message source (docs/formats/messages.md). Throws a
/// MessageSourceError for the first line that it cannot accept.
std::string compile_messages(const std::vector<std::string>& lines);

}  // namespace support
