#include "plot/text_pieces.h"

namespace plot {

std::optional<std::string> TextPieces::read_piece(host::TextReader& file, std::size_t most) {
  constexpr std::size_t skipped_at_once = 65536;
  auto piece = file.read_piece(most);
  if (!piece || piece->ends_with('\n')) {
    taken_of_line_ = 0;
    return piece;
  }
  taken_of_line_ += piece->size();
  if (taken_of_line_ >= host::TextReader::longest_line) {
    taken_of_line_ = 0;
    for (auto rest = file.read_piece(skipped_at_once); rest && !rest->ends_with('\n');) {
      rest = file.read_piece(skipped_at_once);
    }
  }
  return piece;
}

}  // namespace plot
