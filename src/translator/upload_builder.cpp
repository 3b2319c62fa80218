/*
 * Puts the upload together in a fixed order: the replace decision, the module parts, the
 * dictionary additions, the formatted statements and last the files named in a list. The
 * dictionary, the formatted statements and the list are read through UploadSource, and one that is
 * missing is passed over. Everything goes into a single UploadFile, whose count of pieces decides
 * in finish() whether the file is kept.
 */
#include "translator/upload_builder.h"

#include <string>

#include "console/upload_end_line.h"
#include "console/work_files.h"
#include "translator/module_parts.h"
#include "translator/request_lookup.h"
#include "translator/upload_file.h"
#include "translator/upload_source.h"

namespace translator {
namespace {

// The first line is read before the heading is written, so an empty dictionary adds nothing to the
// upload's count. The result becomes dictionary_copied, by which the caller decides whether to
// delete the dictionary.
bool write_dictionary_additions(console::Console& console, std::string_view name,
                                UploadFile& upload) {
  auto dictionary = UploadSource::open(console, name);
  if (!dictionary) return false;
  const bool has_statements = dictionary->read_line();
  if (has_statements) {
    upload.write_line("/TOOL KUR");
    upload.write_line("*KUR-ADD");
    // The line read as a test is still the current one, and copy_file_lines starts with the line
    // after it.
    dictionary->copy_line(upload);
    console.progress("Writing KUR...");
    dictionary->copy_file_lines(upload);
  }
  dictionary->close();
  return has_statements;
}

void write_application(console::Console& console, std::string_view name, UploadFile& upload) {
  auto formatted = UploadSource::open(console, name);
  if (!formatted) return;
  console.progress("Writing VEPA, MAPPING and/or VEPG...");
  formatted->copy_file_lines(upload);
  formatted->close();
}

/// A listed file is an upload file itself: its header and its end line stay behind.
void copy_listed_file(UploadSource& file, UploadFile& upload) {
  constexpr int header_lines = 2;
  // read_line takes a whole line however many pieces it has, so a long header line is still
  // skipped entirely.
  for (int line = 0; line < header_lines; ++line) file.read_line();
  bool at_line_start = true;
  bool in_end_line = false;
  while (const auto text = file.read_piece()) {
    // Only the piece that starts a line is tested; the pieces that continue it share its verdict.
    if (at_line_start) in_end_line = has_marker(*text, console::upload_end_marker);
    if (!in_end_line) upload.write_piece(*text);
    at_line_start = text->ends_with('\n');
  }
  // Without this, a file whose last line has no '\n' would run into the first line of the next
  // one.
  upload.complete_line();
}

void write_listed_files(console::Console& console, UploadFile& upload) {
  auto list = UploadSource::open(console, console::work_file::file_list);
  if (!list) return;
  while (const auto name = list->read_name()) {
    if (name->starts_with('*')) continue;
    auto reader = console.disk.open_text(*name);
    if (!reader) {
      console.warnings.show_warning("Unable to open " + *name + ", skipping...");
      continue;
    }
    console.progress("Writing " + *name + "...");
    UploadSource file(console, *name, std::move(*reader));
    copy_listed_file(file, upload);
    file.close();
  }
  list->close();
}

}  // namespace

UploadSummary build_upload_file(console::Console& console, const UploadSources& sources,
                                const host::WritableName& upload_file) {
  UploadFile upload(console, upload_file);
  const bool replace = request_replace_flag(console, sources.request_base_name);
  upload.write_line(replace ? "/REPLACE" : "/NOREPLACE");
  write_module_parts(console, sources.module_list, upload, replace);
  const bool dictionary_copied = write_dictionary_additions(console, sources.dictionary, upload);
  write_application(console, sources.formatted, upload);
  write_listed_files(console, upload);
  upload.finish();
  return {dictionary_copied};
}

}  // namespace translator
