/*
 * Hands out the input file as squeezed lines and tracks how much of the current one is used up.
 * The visible line begins at `start_` and scanning runs ahead of it; `drop_scanned` then moves
 * `start_` up, and `progress_` lets a caller see whether anything was used.
 */
#include "translator/engine/input_data.h"

#include <algorithm>
#include <utility>

#include "translator/model/words.h"

namespace translator {

void squeeze_blanks(std::string& line) {
  // Works in place, since at most one character is written for each one read: "  A   'B  C'"
  // becomes "A 'B  C'".
  auto kept = line.begin();
  bool in_quotes = false;
  bool after_blank = true;
  for (const char c : line) {
    const bool blank = is_blank(c) || c == '\n';
    if (c == quote) in_quotes = !in_quotes;
    if (!blank || !after_blank || in_quotes) *kept++ = blank ? ' ' : c;
    after_blank = blank;
  }
  line.erase(kept, line.end());
}

bool InputData::read_data_line() {
  auto next = pushed_back_ ? std::exchange(pushed_back_, std::nullopt) : read_from_file();
  if (next) start_line(std::move(*next));
  return next.has_value();
}

std::optional<std::string> InputData::read_from_file() {
  while (auto line = file_.read_piece(std::string::npos)) {
    // The line feed is squeezed into the closing blank, which a last line without one would
    // otherwise lack.
    if (!line->ends_with('\n')) *line += '\n';
    squeeze_blanks(*line);
    if (comment_.empty() || !line->starts_with(comment_)) return line;
  }
  return std::nullopt;
}

void InputData::push_back_line() {
  pushed_back_ = line();
  start_line("");
}

void InputData::start_line(std::string line) {
  line_ = std::move(line);
  start_ = scan_position_ = 0;
  squeezed_throughout_ = false;
  ++progress_;
}

// `position` counts from `start_`. `skip` limits it, so the npos of a failed `find` lands at the
// end of the line.
void InputData::scan_to(std::size_t position) {
  scan_position_ = start_;
  skip(position);
}

void InputData::skip(std::size_t count) { scan_position_ += std::min(count, rest().size()); }

void InputData::skip_blanks() { skip(rest().find_first_not_of(' ')); }

void InputData::drop_scanned() {
  if (scan_position_ == start_) return;
  skip_blanks();
  // After an odd number of quotes, what was inside quotes is outside and wants squeezing. That
  // leaves no run of blanks on either side of a quote, so once is enough for a line.
  const bool odd = std::ranges::count(line().substr(0, scan_position_ - start_), quote) % 2 != 0;
  start_ = scan_position_;
  ++progress_;
  if (odd && !squeezed_throughout_) {
    // `rest()` views `line_`, hence the copy. `start_line` clears the flag, so it is set
    // afterwards.
    start_line(std::string(rest()));
    squeeze_blanks(line_);
    squeezed_throughout_ = true;
  }
}

}  // namespace translator
