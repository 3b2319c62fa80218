/*
 * Turns DOS text into lines ended by '\n' on the way in, and '\n' into CR LF on the way out. On
 * reading, `fill` converts one block of the file into `buffer_`, and `next_` marks how much of it
 * the reading and skipping calls have used up; they refill only when nothing is left.
 * `taken_of_line_` carries the length of an unfinished line from call to call. On writing, text
 * gathers in `buffer_` until a block is full or the writer is closed, and the first error sticks.
 */
#include "host/text_file.h"

#include <utility>

namespace host {
namespace {

constexpr std::size_t buffer_size = 65536;
constexpr char ctrl_z = 26;

}  // namespace

bool TextReader::fill() {
  buffer_.clear();
  next_ = 0;
  while (buffer_.empty() && !ended_) {
    const auto bytes = file_.read(buffer_size);
    error_ = bytes.error();
    std::string_view rest = bytes ? *bytes : std::string_view();
    rest = rest.substr(0, rest.find(ctrl_z));
    // A block shortened by the end of the file, a Ctrl-Z or a read error is the last one.
    ended_ = rest.size() < buffer_size;

    if (std::exchange(carriage_return_pending_, false) && !rest.starts_with('\n')) buffer_ += '\r';
    // The LF of this CR may open the next block, so the CR waits: it is dropped if the LF comes
    // and put back if not.
    if (!ended_ && rest.ends_with('\r')) {
      carriage_return_pending_ = true;
      rest.remove_suffix(1);
    }
    for (auto end = rest.find("\r\n"); end != std::string_view::npos; end = rest.find("\r\n")) {
      buffer_ += rest.substr(0, end);
      // Only the CR goes; the LF stays at the front of `rest` and is copied with the text after
      // it.
      rest.remove_prefix(end + 1);
    }
    buffer_ += rest;
  }
  return !buffer_.empty();
}

std::optional<std::string> TextReader::read_piece(std::size_t most) {
  std::string piece;
  while (piece.size() < most && !piece.ends_with('\n') && (next_ < buffer_.size() || fill())) {
    std::string_view more = std::string_view(buffer_).substr(next_, most - piece.size());
    if (const auto end = more.find('\n'); end != std::string_view::npos) {
      more = more.substr(0, end + 1);
    }
    piece += more;
    next_ += more.size();
  }
  taken_of_line_ = piece.ends_with('\n') ? 0 : taken_of_line_ + piece.size();
  if (taken_of_line_ >= longest_line) skip_rest_of_line();
  // After a read error even the characters already gathered are dropped.
  if (piece.empty() || failed(error_)) return std::nullopt;
  return piece;
}

std::optional<std::string> TextReader::read_start_of_line(std::size_t most) {
  auto piece = read_piece(most);
  // Past `longest_line` the piece has had the rest of its line skipped already.
  if (piece && !piece->ends_with('\n') && taken_of_line_ > 0) skip_rest_of_line();
  return piece;
}

void TextReader::skip_rest_of_line() {
  taken_of_line_ = 0;
  while (next_ < buffer_.size() || fill()) {
    const auto end = buffer_.find('\n', next_);
    next_ = end == std::string::npos ? buffer_.size() : end + 1;
    if (end != std::string::npos) return;
  }
}

std::optional<std::string> TextReader::read_line() {
  auto line = read_piece(longest_line);
  if (line && line->ends_with('\n')) line->pop_back();
  return line;
}

DosError TextReader::rewind() {
  buffer_.clear();
  next_ = 0;
  carriage_return_pending_ = false;
  taken_of_line_ = 0;
  error_ = file_.seek(0);
  // After a failed seek `fill` must not read on from the old position.
  ended_ = failed(error_);
  return error_;
}

void TextWriter::write(std::string_view text) {
  for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    buffer_.append(text.substr(0, end)).append("\r\n");
    text.remove_prefix(end + 1);
  }
  buffer_ += text;
  if (buffer_.size() >= buffer_size) flush();
}

void TextWriter::write_line(std::string_view text) {
  write(text);
  write("\n");
}

void TextWriter::flush() {
  if (!failed(error_) && !buffer_.empty()) error_ = file_.write(buffer_).error;
  buffer_.clear();
}

DosError TextWriter::close() {
  flush();
  // The file is closed even if the flush failed, but the earlier error is the one reported.
  const DosError closing = file_.close();
  if (!failed(error_)) error_ = closing;
  return error_;
}

}  // namespace host
