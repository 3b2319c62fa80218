#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "host/text_file.h"
#include "host/writable_name.h"

namespace translator {

/// The upload file while it is written, and the count of its lines. Any failure ends the program.
class UploadFile {
 public:
  /// Starts the file beside its name, which it takes when it is finished, and writes its first
  /// line.
  UploadFile(console::Console& console, const host::WritableName& name);

  void write_line(std::string_view line);

  /// Writes some of a line, or all of it with its '\n'. Each piece counts as a line.
  void write_piece(std::string_view piece);

  /// Ends the line that the last piece left open, if it did.
  void complete_line();

  /// Writes the end line and closes the file. One that has only its header is deleted instead.
  void finish();

 private:
  void write(std::string_view text);

  console::Console& console_;
  host::WritableName name_;
  host::TextWriter writer_;
  std::int64_t counter_ = 0;
  bool line_open_ = false;
};

}  // namespace translator
