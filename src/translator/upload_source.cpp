/*
 * Reads the upload's sources piece by piece through read_piece, which ends the program on a read
 * error. On top of it, read_line builds statements of at most 79 characters and read_name builds
 * file names. A line is read first and copied afterwards, so copy_line always writes what the last
 * read_line left.
 */
#include "translator/upload_source.h"

#include <algorithm>
#include <utility>

#include "host/strings.h"
#include "translator/program_end.h"

namespace translator {
namespace {

constexpr std::size_t longest_statement = 79;
constexpr std::size_t longest_name = 64;
constexpr std::string_view white_space = " \t\n\v\f\r";

bool means_missing(host::DosError error) {
  using enum host::DosError;
  // Any other error, such as a denied access, is passed to require by open.
  return error == file_not_found || error == path_not_found || error == invalid_drive;
}

bool holds_text(std::string_view piece) { return !host::trim(piece, " \n").empty(); }

}  // namespace

bool has_marker(std::string_view line, std::string_view marker) {
  return host::equal_ignoring_case(host::trim_left(line, " \t").substr(0, marker.size()), marker);
}

std::optional<UploadSource> UploadSource::open(console::Console& console, std::string_view name) {
  auto reader = console.disk.open_text(name);
  if (means_missing(reader.error())) return std::nullopt;
  require(console, reader.error(), name);
  return UploadSource(console, name, std::move(*reader));
}

bool UploadSource::read_line() {
  line_.clear();
  auto text = read_piece();
  if (!text) return false;
  // Without a '\n' in the piece, find gives npos and the limit of 79 applies. Of a 100-character
  // line, the first piece holds 80: 79 are kept, the 80th is checked for text, and the loop reads
  // the rest.
  line_ = text->substr(0, std::min(text->find('\n'), longest_statement));
  line_lost_text_ = holds_text(host::slice(*text, longest_statement));
  while (!text->ends_with('\n') && (text = read_piece())) {
    line_lost_text_ = line_lost_text_ || holds_text(*text);
  }
  return true;
}

void UploadSource::copy_line(UploadFile& upload) {
  // The exchange runs only if text was lost, so a harmless cut of trailing blanks does not use up
  // the single warning.
  if (line_lost_text_ && !std::exchange(warned_of_cut_, true)) {
    console_.warnings.show_warning("WARNING: Long lines in " + name_ +
                                   " were cut to 79 characters.");
  }
  upload.write_line(line_);
}

void UploadSource::copy_file_lines(UploadFile& upload) {
  while (read_line()) copy_line(upload);
}

std::optional<std::string> UploadSource::read_piece() {
  auto piece = console_.errors.read_checked_line(reader_, name_);
  if (!piece && failed(reader_.error())) end_program(console_, exit_stage_failed);
  return piece;
}

std::optional<std::string> UploadSource::read_name() {
  std::string name;
  while (const auto text = read_piece()) {
    for (const std::string_view part : host::words(*text, white_space)) {
      // The name never grows past 64, so the subtraction cannot wrap. "MY FILE.XMT" becomes
      // "MYFILE.XMT".
      name += part.substr(0, longest_name - name.size());
    }
    // A blank line leaves the name empty, and reading goes on with the next line.
    if (text->ends_with('\n') && !name.empty()) break;
  }
  return name.empty() ? std::nullopt : std::optional(name);
}

void UploadSource::close(std::string_view reported_as) {
  console_.errors.check(reader_.close(), reported_as);
}

}  // namespace translator
