/*
 * Finds the section of a plotter hardware file that belongs to an option letter and turns its key
 * lines into a HardwareOption. read_hardware_file opens the file, read_section skips to the
 * matching header, and parse_hardware_section hands each line to parse_key_line. All reading goes
 * through one Lines object, which carries the state for overlong lines from the search into the
 * section. The result pairs the option with a fault code, so the option is only meaningful when
 * the fault is none.
 */
#include "plot/hardware_file.h"

#include <optional>
#include <span>
#include <utility>

#include "host/strings.h"
#include "plot/fields.h"

namespace plot {
namespace {

constexpr std::size_t longest_line = 79;
constexpr int least_key_lines = 12;
constexpr int longest_command = 31;

/// The lines of the file; one that is too long comes in pieces.
class Lines {
 public:
  explicit Lines(host::TextReader& file) : file_(file) {}

  std::optional<std::string> next() {
    auto line = file_.read_piece(longest_line);
    // A line of exactly 79 characters leaves its line end behind as a piece of its own. It is
    // skipped here, or it would pass for an empty line, which parse_key_line rejects. The rest of
    // a longer line is returned as if it were a line itself.
    if (line_end_due_ && line == "\n") line = file_.read_piece(longest_line);
    line_end_due_ = line && !line->ends_with('\n');
    return line;
  }

 private:
  host::TextReader& file_;
  bool line_end_due_ = false;
};

bool is_header_of(std::string_view line, char option_letter) {
  if (!line.starts_with('/')) return false;
  const std::string_view title = host::trim_left(line.substr(1));
  // Only the first letter of the title counts, in either case, so "/ abc" is a header for 'A'.
  return !title.empty() && host::to_upper(title.front()) == host::to_upper(option_letter);
}

bool read_table(Fields& values, std::span<int> table) {
  const int count = values.next_number();
  // cmp_greater compares by value although the signs of the types differ. A negative count passes,
  // runs no loop and leaves the table as it was.
  if (std::cmp_greater(count, table.size())) return false;
  for (int index = 0; index < count; ++index) table[index] = values.next_word();
  return true;
}

bool read_command(Fields& values, std::span<CommandSlot> commands) {
  const int slot = values.next_number();
  const int length = values.next_number();
  // Both numbers are checked before they serve as index and size. "E2,3,65,66,67" puts the three
  // bytes "ABC" into slot 2.
  if (slot < 0 || slot >= std::ssize(commands) || length < 0 || length > longest_command) {
    return false;
  }
  commands[slot].resize(length);
  for (char& byte : commands[slot]) byte = static_cast<char>(values.next_number());
  return true;
}

/// False for a line that makes no sense.
bool parse_key_line(std::string_view line, HardwareOption& option) {
  Fields values(line.substr(1));
  std::array<int, colour_count> unused_table{};
  switch (host::to_upper(line.front())) {
    case 'F':
      // A field that is missing reads as 0 and replaces the option's default; it doesn't leave the
      // default in place.
      option.x_scale = values.next_real();
      option.y_scale = values.next_real();
      return true;
    case 'A':
      option.single_page = values.next_word() == 1;
      return true;
    case 'S':
      option.page_width = values.next_word();
      option.page_height = values.next_word();
      return true;
    case 'T':
      for (int& lines : option.margin_lines) lines = values.next_word();
      return true;
    case 'C':
      option.text_may_overhang = values.next_word() == 1;
      return true;
    case 'B':
      option.least_text_height = values.next_word();
      return true;
    case 'O':
      option.x_overlap = values.next_word();
      option.y_overlap = values.next_word();
      return true;
    case 'U':
      option.form_pause = values.next_word() == 1;
      return true;
    case 'H':
      option.line_height = values.next_word();
      return true;
    case 'Y':
      option.device_type = values.next_word();
      return true;
    case 'P':
      return read_table(values, option.pens);
    case 'M':
      // The table is read only to check its count; its values are dropped.
      return read_table(values, unused_table);
    case 'E':
      return read_command(values, option.commands);
    // These keys change nothing in the option, but they are valid and count towards the least
    // number of key lines.
    case 'N':
    case 'G':
    case 'R':
    case 'K':
      return true;
    default:
      return false;
  }
}

HardwareReading parse_hardware_section(Lines& lines) {
  HardwareOption option;
  int key_lines = 0;
  // The section ends at the next header or at the end of the file. Remarks aren't counted, while a
  // key that comes twice counts twice, and its later values win.
  for (auto line = lines.next(); line && !line->starts_with('/'); line = lines.next()) {
    if (line->starts_with('*')) continue;
    if (!parse_key_line(*line, option)) return {HardwareFault::syntax_error, option};
    ++key_lines;
  }
  // A section with 11 key lines is a syntax error even if each of them was read without one.
  return {key_lines < least_key_lines ? HardwareFault::syntax_error : HardwareFault::none, option};
}

HardwareReading read_section(host::TextReader& file, char option_letter) {
  Lines lines(file);
  while (const auto line = lines.next()) {
    // The first section that matches is used; a later one with the same letter isn't looked at.
    if (is_header_of(*line, option_letter)) return parse_hardware_section(lines);
  }
  return {HardwareFault::option_not_found};
}

}  // namespace

HardwareReading read_hardware_file(host::Disk& disk, std::string_view path, char option_letter) {
  auto file = disk.open_text(path);
  if (!file) return {HardwareFault::file_not_found};
  HardwareReading reading = read_section(*file, option_letter);
  // A read error looks like the end of the file to the loops above, so it is checked last and
  // overrides whatever they found. The caller gets the same fault as for a file that can't be
  // opened.
  if (failed(file->error())) return {HardwareFault::file_not_found};
  return reading;
}

}  // namespace plot
