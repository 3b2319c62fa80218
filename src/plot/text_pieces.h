#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "host/text_file.h"

namespace plot {

/// Hands out a text file's lines in pieces of a bounded length, as `TextReader::read_piece` does,
/// but skips what is left of a line once `TextReader::longest_line` characters of it have come.
class TextPieces {
 public:
  std::optional<std::string> read_piece(host::TextReader& file, std::size_t most);

 private:
  std::size_t taken_of_line_ = 0;
};

}  // namespace plot
