/*
 * Reads what PARAMS.DAT and the printers' set-up files say about a printer, and installs a chosen
 * one. Both kinds of file carry lines marked by a two-letter prefix, so one parser serves both. An
 * installation runs KOLVEN.EXE, copies the printer's configuration and layouts to the names in
 * use, and rewrites PARAMS.DAT last. No state is kept between calls, and paths are bare file
 * names. The installation itself checks neither the name nor the page length, so a caller does
 * that first.
 */
#include "setup/q6301b_printer_files.h"

#include <algorithm>
#include <array>

#include "setup/q63_errors.h"
#include "support/parameters.h"

namespace setup {
namespace {

using namespace support;
using Lines = std::vector<std::string>;

constexpr std::string_view parameter_file = "PARAMS.DAT";
constexpr std::string_view old_parameter_file = "PARAMS.BAK";

struct PageSize {
  std::string_view lines;
  std::string_view layout_extension;
};
constexpr std::array<PageSize, 3> page_sizes{{{"66", "RPA"}, {"70", "RPB"}, {"72", "RPC"}}};

// The text must match exactly: "66" finds the entry with RPA, while "066" or "60" gives null.
const PageSize* find_page_size(std::string_view lines) {
  const auto* const found = std::ranges::find(page_sizes, lines, &PageSize::lines);
  return found == page_sizes.end() ? nullptr : found;
}

std::string file_name(std::string_view stem, std::string_view extension) {
  return FS_MAKEPATH({.name = std::string(stem), .extension = std::string(extension)});
}

Lines lines_of(Library& library, std::string_view path, const FatalError& error) {
  auto lines = library.machine.disk().read_lines(path);
  if (!lines) stop(library.forms, error);
  return *std::move(lines);
}

/// The printer with whatever the lines say about it.
Printer described_by(const Lines& lines, Printer printer) {
  // Of two lines with the same prefix the later wins, and a field that no line mentions keeps the
  // value passed in.
  for (const std::string& line : lines) {
    // A line with nothing after its prefix is skipped, so value is never empty below and
    // value.front() is valid.
    if (line.size() <= value_offset) continue;
    const std::string value = line.substr(value_offset);
    if (line.starts_with("PN")) printer.name = value;
    // Takes off the one zero that naming() puts in front: "PL 066" is read as "66", the form that
    // page_sizes uses.
    if (line.starts_with("PL")) printer.page_length = value.substr(value.starts_with('0') ? 1 : 0);
    if (line.starts_with("PQ")) printer.quality = value.front();
  }
  return printer;
}

/// The parameter lines with the printer's page length, quality and name in the place of the old.
Lines naming(const Printer& printer, Lines lines) {
  // The old PQ line has to go even when the new printer has no quality, or the next reading would
  // give it the former printer's.
  std::erase_if(lines, [](const std::string& line) {
    return line.empty() || line.starts_with("PQ") || line.starts_with("PN");
  });
  set_parameter(lines, "PL 0" + printer.page_length);
  if (printer.has_quality()) lines.push_back(std::string("PQ ") + printer.quality);
  lines.push_back("PN " + printer.name);
  return lines;
}

void update_printer_codes(Library& library, const std::string& setup_file,
                          const host::Hold& parameters) {
  // The hold is handed on because KOLVEN.EXE works on PARAMS.DAT while this program keeps it. A
  // program that does not start and one that returns anything but 0 are treated alike.
  const auto status = library.programs.EX_RUNCR(
      "KOLVEN.EXE", std::string(parameter_file) + ' ' + setup_file, {&parameters});
  if (!status || *status != 0) stop(library.forms, fatal::updating_parameters);
}

void copy(Library& library, std::string_view from, std::string_view to, const FatalError& error) {
  if (library.files.FS_COPYFILE(from, host::WritableName::own(to)) != 0) {
    stop(library.forms, error);
  }
}

void activate_layouts(Library& library, const PageSize& page_size) {
  // The list is complete before the first copy is made, so the new files cannot disturb the
  // search.
  const Lines layouts = SP_LISTFILES(library.dos, page_size.layout_extension);
  if (layouts.empty()) stop(library.forms, fatal::no_layouts);
  for (const std::string& layout : layouts) {
    // Only the last letter of the extension changes: with 70 lines, a layout X.RPB is copied to
    // X.RP1.
    copy(library, layout, layout.substr(0, layout.size() - 1) + '1', fatal::copying_layout);
  }
}

/// The backup is a copy, so that PARAMS.DAT is never missing and changes in one step, when the new
/// one is closed.
void record_choice(Library& library, const Printer& printer) {
  // Read again here, after KOLVEN.EXE has run, so that whatever it left in the file is carried
  // over.
  const Lines lines =
      naming(printer, lines_of(library, parameter_file, fatal::rereading_parameters));
  auto file = library.machine.disk().create_replacement(host::WritableName::own(parameter_file));
  if (!file) stop(library.forms, fatal::creating_parameters);
  host::TextWriter writer(*std::move(file));
  for (const std::string& line : lines) writer.write_line(line);
  // Must come before close(): until then PARAMS.DAT still has its former contents, and afterwards
  // the backup would be a copy of the new ones.
  copy(library, parameter_file, old_parameter_file, fatal::updating_parameters);
  if (failed(writer.close())) stop(library.forms, fatal::updating_parameters);
}

}  // namespace

bool is_printer_name(std::string_view name) {
  constexpr std::size_t longest = 8;
  return !name.empty() && name.size() <= longest &&
         std::ranges::all_of(name, [](char c) { return characters::file_name.contains(c); });
}

bool is_page_length(std::string_view lines) { return find_page_size(lines) != nullptr; }

Printer SP_READPRINTER(Library& library) {
  return described_by(lines_of(library, parameter_file, fatal::reading_parameters), {});
}

bool SP_SPECEXISTS(Dos& dos, std::string_view name) {
  return is_printer_name(name) &&
         dos.DO_FINDFILE(file_name(name, draft_setup_extension), host::Search::files, true);
}

Printer SP_READSPEC(Library& library, std::string_view name) {
  const Lines lines =
      lines_of(library, file_name(name, draft_setup_extension), fatal::reading_setup_file);
  // The name asked for is only the starting value; a PN line in the set-up file replaces it.
  const Printer described = described_by(lines, {.name = std::string(name)});
  return {.name = described.name, .quality = described.quality};
}

std::vector<std::string> SP_LISTFILES(Dos& dos, std::string_view extension) {
  const std::string pattern = file_name("*", extension);
  std::vector<std::string> names;
  // The last argument is true only for the first call, which starts the search; later calls
  // continue it until nothing more is found.
  while (const auto file = dos.DO_FINDFILE(pattern, host::Search::files, names.empty())) {
    names.push_back(file->name);
  }
  return names;
}

// Quality N takes the files PSA and RSA; D and no quality both take PSB and RSB. record_choice
// runs last, so a stop in an earlier step leaves its lines unwritten.
void SP_PRINTERSETUP(Library& library, const Printer& printer, const host::Hold& parameters) {
  const bool near_letter = printer.quality == Printer::near_letter_quality;
  update_printer_codes(
      library, file_name(printer.name, near_letter ? "PSA" : draft_setup_extension), parameters);
  copy(library, file_name(printer.name, near_letter ? "RSA" : "RSB"), "RR.CNF",
       fatal::copying_configuration);
  // An unlisted page length would give a null pointer here, hence the need for is_page_length
  // beforehand.
  activate_layouts(library, *find_page_size(printer.page_length));
  record_choice(library, printer);
}

}  // namespace setup
