// A tool of the build: make_requests TABLE DBF makes a dBASE III file from a table in text.
// Bars separate its columns. The first row describes them, each as "NAME TYPE LENGTH", and the
// others are the records. A line that starts with '#' is a comment.

#include <span>
#include <string>
#include <vector>

#include "console/dbase/header.h"
#include "host/machine.h"
#include "host/strings.h"

namespace {

/// A fixed date, so that every build makes the same file.
constexpr dbase::Date last_update{125, 3, 14};

std::vector<dbase::DbfField> fields_of(std::string_view row) {
  std::vector<dbase::DbfField> fields;
  for (const std::string_view column : host::words(row, "|")) {
    const auto words = host::words(column);
    fields.push_back({std::string(words.at(0)), words.at(1).front(),
                      static_cast<std::uint8_t>(host::leading_number(words.at(2)))});
  }
  return fields;
}

std::string record_of(std::string_view row, const std::vector<dbase::DbfField>& fields) {
  const auto columns = host::words(row, "|");
  std::string record{dbase::active_flag};
  for (std::size_t n = 0; n < fields.size(); ++n) {
    const std::size_t length = fields[n].length;
    record += host::pad_right(host::trim(columns.at(n)).substr(0, length), length);
  }
  return record;
}

int make_requests(host::Machine& machine, const host::Arguments& arguments) {
  auto rows = machine.disk().read_lines(arguments.at(0));
  auto file = machine.disk().create_replacement(host::WritableName::as_told(arguments.at(1)));
  if (!rows || !file) {
    machine.screen().print("Cannot open " + arguments[rows ? 1 : 0] + '\n');
    return 1;
  }
  std::erase_if(*rows, [](const std::string& row) { return row.starts_with('#'); });

  const auto fields = fields_of(rows->at(0));
  std::string bytes = dbase::encode_header(fields, std::ssize(*rows) - 1, last_update);
  for (const std::string& row : std::span(*rows).subspan(1)) bytes += record_of(row, fields);
  bytes += dbase::end_of_file_byte;
  return failed(file->write(bytes).error) || failed(file->close()) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) { return host::run_program(argc, argv, make_requests); }
