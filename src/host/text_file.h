#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/file.h"

namespace host {

/// Reads a DOS text file: CR LF or LF ends a line, and a Ctrl-Z ends the file.
class TextReader {
 public:
  explicit TextReader(File file) : file_(std::move(file)) {}

  /// More than any reader of a text line can use; memory stays bounded whatever the file holds.
  static constexpr std::size_t longest_line = std::size_t{4} << 20;

  /// The next line without its line end, cut after `longest_line` characters; the rest of a longer
  /// line is skipped. None at the end of the file and after a read error, which `error` tells
  /// apart.
  std::optional<std::string> read_line();

  /// The same, but at most `most` characters, and with the line end as a '\n' that counts among
  /// them. The rest of a longer line comes with the next call, up to `longest_line` characters of
  /// the line in all; what is left of it then is skipped.
  std::optional<std::string> read_piece(std::size_t most);

  /// The first `most` characters of the next line, with its line end as a '\n' if that is among
  /// them. The rest of a longer line is skipped.
  std::optional<std::string> read_start_of_line(std::size_t most);

  DosError error() const { return error_; }
  DosError rewind();
  DosError close() { return file_.close(); }

 private:
  bool fill();
  void skip_rest_of_line();

  File file_;
  /// Text with its line ends already turned into '\n'.
  std::string buffer_;
  std::size_t next_ = 0;
  bool carriage_return_pending_ = false;
  /// Of the line that the last piece belongs to.
  std::size_t taken_of_line_ = 0;
  bool ended_ = false;
  DosError error_ = DosError::none;
};

/// Writes a DOS text file, buffered: each '\n' becomes CR LF. After the first failure nothing more
/// is written and `close` reports it. A writer that is dropped unclosed loses what it still holds.
class TextWriter {
 public:
  explicit TextWriter(File file) : file_(std::move(file)) {}

  void write(std::string_view text);
  void write_line(std::string_view text);

  DosError error() const { return error_; }
  DosError close();

 private:
  void flush();

  File file_;
  std::string buffer_;
  DosError error_ = DosError::none;
};

}  // namespace host
