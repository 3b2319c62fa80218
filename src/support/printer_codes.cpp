/*
 * Builds a printer's code table from the lines of PARAMS.DAT. Every line is offered to every
 * reader, and the one whose key it begins with changes its setting, so the last of several lines
 * with the same key counts.
 */
#include "support/printer_codes.h"

#include <string_view>

#include "host/strings.h"
#include "support/parameters.h"

namespace support {
namespace {

struct StyleKeys {
  std::string_view on;
  std::string_view off;
};

/// In the order of `Style`. Nothing switches the normal style off.
constexpr std::array<StyleKeys, all_styles.size()> style_keys{
    {{"CO", "CX"}, {"EO", "EX"}, {"BO", "BX"}, {"DO", "DX"}, {"UO", "UX"}, {"NT", ""}}};

// The empty key must be refused, since every line starts with it and would otherwise set the off
// code of the normal style.
bool has_key(std::string_view line, std::string_view key) {
  return !key.empty() && line.starts_with(key);
}

int LP_DIGITS(std::string_view line, std::size_t offset) { return fixed_digits(line, offset, 3); }

// Each of these three changes its setting only when the line has its key.

void LP_READCODE(std::string_view key, std::string_view line, std::string& code) {
  if (!has_key(line, key)) return;
  code.clear();
  // Each number is three digits and a separator: "NL 013 010" is read at offsets 3 and 7 and gives
  // a carriage return and a line feed. A line with a key but no numbers empties the code.
  for (std::size_t offset = value_offset; offset + 1 < line.size(); offset += number_distance) {
    code += static_cast<char>(LP_DIGITS(line, offset));
  }
}

void LP_READNUMBER(std::string_view key, std::string_view line, int& number) {
  if (has_key(line, key)) number = LP_DIGITS(line, value_offset);
}

void LP_READFLAG(std::string_view key, std::string_view line, bool& flag) {
  if (has_key(line, key)) flag = host::slice(line, value_offset, 1) == "Y";
}

}  // namespace

PrinterCodeTable read_printer_codes(const std::vector<std::string>& lines) {
  const PrinterCodeTable built_in;
  PrinterCodeTable codes;
  // The styles and the page length switch start out empty and off; the other settings keep their
  // built-in values until a line changes them.
  codes.styles = {};
  codes.send_page_length = false;
  for (const std::string& line : lines) {
    LP_READCODE("PI", line, codes.initialise);
    LP_READCODE("PX", line, codes.exit);
    LP_READCODE("TF", line, codes.form_feed);
    LP_READCODE("NL", line, codes.new_line);
    for (std::size_t n = 0; n < style_keys.size(); ++n) {
      LP_READCODE(style_keys[n].on, line, codes.styles[n].on);
      LP_READCODE(style_keys[n].off, line, codes.styles[n].off);
    }
    LP_READNUMBER("PC", line, codes.page_columns);
    LP_READNUMBER("PL", line, codes.page_length);
    LP_READFLAG("PT", line, codes.send_page_length);
  }
  // Zero also comes from "000", and characters that are no digits can make the number negative.
  if (codes.page_columns <= 0) codes.page_columns = built_in.page_columns;
  if (codes.page_length <= 0) codes.page_length = built_in.page_length;
  return codes;
}

}  // namespace support
