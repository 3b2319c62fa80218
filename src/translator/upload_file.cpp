#include "translator/upload_file.h"

#include "console/upload_end_line.h"
#include "translator/program_end.h"

namespace translator {
namespace {

/// The replace decision, which is the one line of the header that counts.
constexpr std::int64_t header_lines = 1;

/// The file takes its name once it is whole, so a run that ends early leaves what had the name.
host::File create_upload_file(console::Console& console, const host::WritableName& name) {
  auto file = console.disk.create_replacement(name, host::Links::replace);
  require(console, file.error(), name.path());
  return std::move(*file);
}

}  // namespace

UploadFile::UploadFile(console::Console& console, const host::WritableName& name)
    : console_(console), name_(name), writer_(create_upload_file(console, name)) {
  write("/ACTION UPLOAD\n");
}

void UploadFile::write_line(std::string_view line) {
  write_piece(line);
  write("\n");
}

void UploadFile::write_piece(std::string_view piece) {
  write(piece);
  ++counter_;
}

void UploadFile::complete_line() {
  if (line_open_) write("\n");
}

void UploadFile::finish() {
  const bool has_statements = counter_ > header_lines;
  if (has_statements) {
    write(console::upload_end_line(counter_ + 1));
  }
  require(console_, writer_.close(), name_.path());
  if (!has_statements) require(console_, console_.disk.remove(name_), name_.path());
}

void UploadFile::write(std::string_view text) {
  writer_.write(text);
  require(console_, writer_.error(), name_.path());
  line_open_ = !text.ends_with('\n');
}

}  // namespace translator
