#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "host/text_file.h"
#include "translator/upload_file.h"

namespace translator {

/// Whether the line begins with the marker, in any case, after blanks and tabs.
bool has_marker(std::string_view line, std::string_view marker);

/// A file that the upload is made from: statements, or a list of names. A read error ends the
/// program.
class UploadSource {
 public:
  UploadSource(console::Console& console, std::string_view name, host::TextReader reader)
      : console_(console), name_(name), reader_(std::move(reader)) {}

  /// None where there is no such file. One that exists and does not open ends the program.
  static std::optional<UploadSource> open(console::Console& console, std::string_view name);

  /// Moves on to the next statement line; false at the end, where the line is empty.
  bool read_line();
  bool line_has_marker(std::string_view marker) const { return has_marker(line_, marker); }

  /// Writes the current line, cut to 79 characters. The first cut that loses text gives a warning.
  void copy_line(UploadFile& upload);

  /// Copies every line after the current one.
  void copy_file_lines(UploadFile& upload);

  /// Up to 80 characters, the '\n' among them.
  std::optional<std::string> read_piece();

  /// The next line that is not blank, without any of its white space and cut to 64 characters.
  std::optional<std::string> read_name();

  /// A failure is reported, under the given name if there is one, and stops nothing.
  void close() { close(name_); }
  void close(std::string_view reported_as);

 private:
  console::Console& console_;
  std::string name_;
  host::TextReader reader_;
  std::string line_;
  bool line_lost_text_ = false;
  bool warned_of_cut_ = false;
};

}  // namespace translator
