#pragma once

#include <optional>
#include <string>
#include <utility>

#include "host/text_file.h"
#include "plot/intermediate_lines.h"
#include "plot/plotter/plotter_console.h"

namespace plot::plotter {

inline constexpr std::string_view invalid_intermediate_file = "G211  Invalid intermediate file : ";

/// Steps through the intermediate file. A line stays current until the next one is read.
class IntermediateReader {
 public:
  IntermediateReader(host::TextReader file, PlotterConsole& console)
      : file_(std::move(file)), console_(console) {}

  /// The next line's tag, which may be any character; none at the end of the file.
  std::optional<Tag> read_int_line() {
    line_ = file_.read_piece(longest_intermediate_line).value_or("");
    if (failed(file_.error())) console_.fatal_error(invalid_intermediate_file, "READ ERROR.");
    return at_end() ? std::nullopt : std::optional(static_cast<Tag>(line_.front()));
  }

  const std::string& line() const { return line_; }
  bool at_end() const { return line_.empty(); }

 private:
  host::TextReader file_;
  PlotterConsole& console_;
  std::string line_;
};

}  // namespace plot::plotter
