#include "setup/q6301c_colours.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/strings.h"
#include "setup/parameter_hold.h"
#include "support/field_form.h"
#include "support/parameters.h"

namespace setup {
namespace {

using namespace support;
using Lines = std::vector<std::string>;

constexpr int work_file_exists = 355;
constexpr int colour_form = 363;
constexpr int invalid_colour = 365;

/// Holds the other lines of PARAMS.DAT while the form is open.
constexpr std::string_view work_file = "params.tmp";
/// How often the work file is made, while each try finds another run's gone by the time it looks.
constexpr int creation_tries = 3;

constexpr int highest_number = 15;
constexpr std::size_t pen_count = 16;

/// The DB value, then the pens of the colours 0 to 15: one number for each field of the form.
using Colours = std::array<std::int16_t, 1 + pen_count>;

struct ColourLines {
  std::string db;
  std::string m1;
};

Lines read_or_stop(Library& library, std::string_view path) {
  auto lines = library.machine.disk().read_lines(path);
  if (!lines) file_error_stop(library.bios, path, lines.error());
  return *std::move(lines);
}

void write_or_stop(Library& library, std::string_view path, const Lines& lines) {
  const host::DosError error =
      library.machine.disk().replace_lines(host::WritableName::own(path), lines);
  if (failed(error)) file_error_stop(library.bios, path, error);
}

/// None when there is a work file already. Otherwise the work file is this run's, in `own`.
std::optional<ColourLines> SP_COPYPARAMS(Library& library, std::string_view parameters,
                                         host::TemporaryFile& own) {
  // Made at once, so that of two runs that start together only one goes on. A create that fails
  // tells no work file of another run from a directory that takes none, so the directory is looked
  // at; a work file that its run has removed meanwhile is no reason to stop, and it is tried again.
  host::DosError made = library.machine.disk().create_new(host::WritableName::own(work_file));
  for (int tries = 1; failed(made); ++tries) {
    if (library.files.FS_EXISTS(work_file) == 0) {
      library.forms.FM_ERROR(work_file_exists);
      return std::nullopt;
    }
    if (tries == creation_tries) file_error_stop(library.bios, work_file, made);
    made = library.machine.disk().create_new(host::WritableName::own(work_file));
  }
  own = library.machine.disk().as_temporary(host::WritableName::own(work_file));
  ColourLines colour_lines;
  Lines others;
  for (const std::string& line : read_or_stop(library, parameters)) {
    if (line.starts_with("DB")) {
      colour_lines.db = line;
    } else if (line.starts_with("M1")) {
      colour_lines.m1 = line;
    } else {
      others.push_back(line);
    }
  }
  const host::DosError error = library.machine.disk().replace_lines(
      host::WritableName::own(work_file), others, host::Links::replace);
  if (failed(error)) file_error_stop(library.bios, work_file, error);
  return colour_lines;
}

bool is_colour_line(const std::string& line) {
  return line.starts_with("DB") || line.starts_with("M1");
}

/// The last two digits of a line's three-digit group; 0 where the line is too short for them.
std::int16_t number_in(std::string_view line, std::size_t group) {
  const std::size_t offset = value_offset + group * number_distance + 1;
  return static_cast<std::int16_t>(line.size() < offset + 2 ? 0 : fixed_digits(line, offset, 2));
}

Colours SP_PARSECOLOURS(const ColourLines& lines) {
  Colours colours{number_in(lines.db, 0)};
  for (std::size_t pen = 0; pen < pen_count; ++pen) colours[1 + pen] = number_in(lines.m1, pen);
  return colours;
}

/// The other lines are those of PARAMS.DAT at this moment, since another program may have changed
/// them while the form was open.
void SP_WRITECOLOURS(Library& library, std::string_view program_directory, const Colours& colours) {
  const auto group = [](int number) { return host::pad_left(std::to_string(number), 3, '0'); };
  std::string pens = "M1 ";
  for (std::size_t pen = 0; pen < pen_count; ++pen) pens += group(colours[1 + pen]) + ',';

  const host::Hold kept = keep_parameters(library, program_directory);
  const std::string parameters = parameters_path(program_directory);
  Lines lines = read_or_stop(library, parameters);
  std::erase_if(lines, is_colour_line);
  lines.insert(lines.begin(), {"DB " + group(colours[0]), pens});
  write_or_stop(library, parameters, lines);
}

class ColourForm {
 public:
  ColourForm(Forms& forms, const Colours& colours) : forms_(forms), colours_(colours) {}

  void SP_SHOWCOLOURS() {
    forms_.FM_MESSAGE(colour_form);
    for (std::size_t n = 0; n < colours_.size(); ++n) {
      forms_.FM_CLEARFIELD(layout_[n].at, layout_[n].length);
      forms_.FM_SHOWINT(layout_[n].at, forms_.attributes().input, colours_[n]);
    }
  }

  /// None after Esc.
  std::optional<Colours> SP_EDITCOLOURS() {
    for (;;) {
      const KeyCode pressed = edit();
      if (pressed == key::escape) return std::nullopt;
      if (pressed == key::f1) forms_.FM_HELP(colour_form);
      if (form_keys::backward.contains(pressed)) go_back();
      if (form_keys::accepting.contains(pressed) && accept(pressed)) return colours_;
    }
  }

 private:
  KeyCode edit() {
    const FormField& field = layout_[current_];
    const auto input =
        forms_.FM_GETINT(field.at, form_keys::exit, field.length, colours_[current_]);
    colours_[current_] = input.value;
    left_empty_[current_] = input.empty;
    return input.key;
  }

  void go_back() {
    if (current_ == 0) {
      forms_.FM_BEEP();
    } else {
      --current_;
    }
  }

  bool SP_CHECKCOLOUR() {
    if (left_empty_[current_]) {
      forms_.FM_ERROR(message::field_required);
      return false;
    }
    const bool in_range = colours_[current_] >= 0 && colours_[current_] <= highest_number;
    if (!in_range) forms_.FM_ERROR(invalid_colour);
    return in_range;
  }

  /// Moves past the current field, or with F9 past all that follow; true once none is left. Only
  /// Enter and F9 get past the last.
  bool accept(KeyCode pressed) {
    do {
      if (!SP_CHECKCOLOUR()) return false;
      if (current_ + 1 == colours_.size()) {
        const bool finishes = pressed == key::enter || pressed == key::f9;
        if (!finishes) forms_.FM_BEEP();
        return finishes;
      }
      ++current_;
    } while (pressed == key::f9);
    return false;
  }

  Forms& forms_;
  const FormLayout layout_ = FM_LAYOUT("03,05,05,07,07,09,09,11,11,13,13,15,15,17,17,19,19",
                                       "24,24,54,24,54,24,54,24,54,24,54,24,54,24,54,24,54",
                                       "02,02,02,02,02,02,02,02,02,02,02,02,02,02,02,02,02",
                                       "01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,01");
  Colours colours_;
  /// An emptied field keeps its number, which shows again when the user comes back to it.
  std::array<bool, std::tuple_size_v<Colours>> left_empty_{};
  std::size_t current_ = 0;
};

}  // namespace

void SP_COLOURS(Library& library, std::string_view program_directory) {
  const std::string parameters = parameters_path(program_directory);
  host::TemporaryFile own_work_file;
  const auto lines = SP_COPYPARAMS(library, parameters, own_work_file);
  if (!lines) return;

  ColourForm form(library.forms, SP_PARSECOLOURS(*lines));
  form.SP_SHOWCOLOURS();
  if (const auto colours = form.SP_EDITCOLOURS()) {
    SP_WRITECOLOURS(library, program_directory, *colours);
  }
}

}  // namespace setup
