#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/text_file.h"

namespace translator {

/// Drops leading blanks, turns tabs and line feeds into blanks, and outside single quotes makes one
/// blank of every run.
void squeeze_blanks(std::string& line);

/// The input data file, a squeezed line at a time, with a scan position in that line. A line that
/// is not empty ends with a blank.
class InputData {
 public:
  /// Lines that begin with `comment` are passed over, unless that is empty.
  InputData(host::TextReader& file, std::string_view comment) : file_(file), comment_(comment) {}

  /// Moves to the start of the next line. At the end of the file it is false and nothing moves.
  bool read_data_line();

  /// Leaves the current line to the next read, and an empty one in its place.
  void push_back_line();

  /// The line, less what `drop_scanned` has taken.
  std::string_view line() const { return std::string_view(line_).substr(start_); }

  /// The line from the scan position on.
  std::string_view rest() const { return std::string_view(line_).substr(scan_position_); }

  /// Both stop at the end of the line.
  void scan_to(std::size_t position);
  void skip(std::size_t count);

  void skip_blanks();

  /// Takes the text before the scan position off the line.
  void drop_scanned();

  /// Changes whenever a line is read or some of it is dropped.
  std::size_t progress() const { return progress_; }

 private:
  std::optional<std::string> read_from_file();
  void start_line(std::string line);

  host::TextReader& file_;
  std::string_view comment_;
  std::string line_;
  std::optional<std::string> pushed_back_;
  std::size_t start_ = 0;
  std::size_t scan_position_ = 0;
  std::size_t progress_ = 0;
  bool squeezed_throughout_ = false;
};

}  // namespace translator
