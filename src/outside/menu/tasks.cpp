#include "outside/menu/tasks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "database/status.h"
#include "host/code_page.h"
#include "host/strings.h"
#include "outside/menu/pictures.h"
#include "outside/menu/upload_files.h"
#include "outside/pick_list.h"

namespace outside {
namespace {

namespace key = support::key;

constexpr char answer_slot = '1';
constexpr int highest_exit_code = 255;
/// In the high byte of a status word.
constexpr int ended_by_break = 1;

std::optional<Picture> pick_picture(support::Library& library, std::vector<Picture> pictures) {
  constexpr std::size_t path_width = 24;
  std::vector<PickEntry> entries;
  entries.reserve(pictures.size());
  for (const Picture& picture : pictures) {
    entries.push_back({std::to_string(entries.size()),
                       {' ' + host::pad_right(picture.path, path_width) + picture.place}});
  }
  ListSource source(std::move(entries));
  library.forms.FM_MESSAGE(message::choose_picture);
  const support::FormAttributes& colours = library.forms.attributes();
  support::PickRequest request;
  request.window = library.windows.DW_NEW();
  request.frame = {.bottom = 18, .left = 16, .top = 8, .right = 77};
  request.attributes = {colours.emphasis, colours.background, colours.input};
  request.keys = {key::enter};
  pick(library.screen, library.keyboard, library.windows, source, request);
  library.windows.DW_FREE(request.window);
  if (request.key == key::escape) return std::nullopt;
  return pictures.at(static_cast<std::size_t>(host::leading_number(request.result.text)));
}

/// The file through which PLOTPREP hands a plot to PICPLOT. It has a name of its own, so that
/// plots that run at the same time in one design keep apart, and it goes on every way out: a
/// failed or stopped PLOTPREP may have left part of a plot in it.
class IntermediateFile {
 public:
  explicit IntermediateFile(host::Disk& disk) : disk_(disk), path_(disk.create_unique(".")) {}
  IntermediateFile(const IntermediateFile&) = delete;
  IntermediateFile& operator=(const IntermediateFile&) = delete;
  ~IntermediateFile() {
    if (path_) static_cast<void>(disk_.remove(host::WritableName::own(*path_)));
  }

  const host::Result<std::string>& path() const { return path_; }

 private:
  host::Disk& disk_;
  host::Result<std::string> path_;
};

/// The bytes of a small file, to see whether a program has changed it; none for a large one.
std::optional<std::string> contents_of(host::Disk& disk, const std::string& path) {
  constexpr std::size_t largest = std::size_t{1} << 20;
  auto file = disk.open(path);
  if (!file) return std::nullopt;
  auto bytes = file->read(largest + 1);
  if (!bytes || bytes->size() > largest) return std::nullopt;
  return std::move(*bytes);
}

/// Enough of a file to see that it has been written; none where there is no file.
std::optional<std::pair<std::int64_t, std::time_t>> stamp_of(host::Disk& disk,
                                                             const std::string& path) {
  const auto found = disk.find(path);
  if (!found) return std::nullopt;
  return std::pair{found->front().size, found->front().modified};
}

/// "A", "A and B", "A, B and C".
std::string listing(const std::vector<std::string>& names, std::string_view last_joint) {
  std::string text;
  for (std::size_t n = 0; n < names.size(); ++n) {
    if (n > 0) text += n + 1 == names.size() ? ' ' + std::string(last_joint) + ' ' : ", ";
    text += names[n];
  }
  return text;
}

/// For the exit codes with which the plot programs end without a message.
std::string reason_for(int exit_code) {
  if (exit_code == 96) return ": the PO line of PARAMS.DAT names no plotter";
  if (exit_code == 98) return ": the plot was abandoned";
  return exit_code == 97 ? ": it found no intermediate file" : "";
}

/// XFERDRV's exit code when another upload holds the design.
constexpr int exit_upload_running = 4;

/// What a database status tells a user about the design, if it tells more than a fault; a sentence
/// without its full stop.
std::string meaning_of(int status) {
  using enum database::Status;
  switch (static_cast<database::Status>(status)) {
    case record_missing:
      return "A row of the design that another row names, or that the program was reading, is "
             "missing; another program may have removed it";
    case change_refused:
      return "The change would break a rule of the design's tables";
    case full:
      return "The disk is full";
    case no_database:
      return "DESIGN.DB is missing, cut short or no design database";
    case busy:
      return "DESIGN.DB is in use: another program kept it locked too long. Try again when that "
             "program has finished";
    case write_protected:
      return "DESIGN.DB is write-protected";
    case storage_failure:
      return "DESIGN.DB is damaged, or the disk failed";
    case none:
      return "Something that must be in the design is not there";
    default:
      return "";
  }
}

/// The programs that read the design would stop on their fatal-error screen without it.
constexpr std::string_view design_database = "DESIGN.DB";

/// What a program that stopped on an error printed last: its description and error code, in a row,
/// and what its database status means.
std::string error_on_screen(const host::Screen& screen) {
  const std::string_view error_label = "? Error: ";
  const std::string_view description_label = "Description   : ";
  // The run-time error stop gives the status in hexadecimal; the fatal-error screen and the
  // documents give it in decimal.
  const std::string_view status_label = ", Status ";
  constexpr int hexadecimal = 16;
  std::string description;
  for (int row = 0; row + 1 < host::screen_rows; ++row) {
    const std::string text = screen.row_text(row);
    const auto value = [&](std::string_view label) {
      return std::string(host::trim(std::string_view(text).substr(label.size())));
    };
    if (text.starts_with(description_label)) description = value(description_label);
    if (!text.starts_with(error_label)) continue;
    if (description.empty()) description = value(error_label);
    std::string code(host::trim(screen.row_text(row + 1)));
    std::string meaning;
    const std::size_t status_at = code.find(status_label);
    if (status_at != std::string::npos) {
      const std::string_view digits =
          std::string_view(code).substr(status_at + status_label.size());
      int status = 0;
      const auto read = std::from_chars(digits.begin(), digits.end(), status, hexadecimal);
      if (read.ec == std::errc{} && read.ptr == digits.end()) {
        code.replace(status_at, std::string::npos, ", database status " + std::to_string(status));
        meaning = meaning_of(status);
      }
    }
    description.append(" (").append(code).append(")");
    if (!meaning.empty()) description.append(". ").append(meaning);
    return description;
  }
  return "";
}

/// The message that a program waited on for Enter last, as its screen still shows it: the lowest
/// row that ends with the Enter symbol, without it. A message that the program hid is blank.
std::string message_on_screen(const host::Screen& screen) {
  for (int row = host::screen_rows - 1; row >= 0; --row) {
    const std::string text = screen.row_text(row);
    const std::string_view shown = host::trim_right(text);
    if (shown.ends_with(host::enter_symbol)) {
      return std::string(host::trim(shown.substr(0, shown.size() - host::enter_symbol.size())));
    }
  }
  return "";
}

/// What a plot program's message means for the design, by its code; a sentence without its full
/// stop, or empty for a message that tells it all.
std::string meaning_of_plot_message(std::string_view message) {
  constexpr std::string_view damaged_definitions =
      "The .GDF file of this kind of picture is damaged";
  constexpr std::string_view damaged_picture = "The picture is damaged";
  constexpr std::string_view too_large = "The picture is too large for the memory";
  constexpr std::string_view limits =
      "The DP line of PARAMS.DAT allows too few or too many objects";
  constexpr auto meanings = std::to_array<std::pair<std::string_view, std::string_view>>({
      {"C10", "The picture is missing, or its level is none of its hierarchy"},
      {"C12", "A field of the .GDF file or of the hardware file is too long"},
      {"C13", "The program directory has no .GDF file for this kind of picture"},
      {"C14", damaged_definitions},
      {"C15", damaged_definitions},
      {"C16", damaged_definitions},
      {"C17", damaged_definitions},
      {"C18", damaged_definitions},
      {"C19", damaged_definitions},
      {"C20", damaged_definitions},
      {"C27", damaged_picture},
      {"C28", too_large},
      {"C35", "The picture could not be read to its end"},
      {"C73", "The picture is of another version than the .GDF file of its kind describes"},
      {"C81", limits},
      {"C82", limits},
      {"C83", limits},
      {"C85", too_large},
      {"C86", "The PO line of PARAMS.DAT names no hardware file"},
      {"C88", "The picture has nothing in it to plot"},
      {"C89", "The intermediate file could not be written whole; the disk may be full"},
      {"C90", "The PO line of PARAMS.DAT names a hardware file that is not there"},
      {"C91", "The hardware file has no section for the option of the PO line"},
      {"C92", "The hardware file's section for the option of the PO line is damaged"},
  });
  constexpr std::size_t code_width = 3;
  const auto* const found =
      std::ranges::find(meanings, message.substr(0, code_width),
                        &std::pair<std::string_view, std::string_view>::first);
  return found == meanings.end() ? "" : std::string(found->second) + "; nothing is plotted";
}

std::string with_full_stop(std::string text) {
  if (!text.ends_with('.')) text += '.';
  return text;
}

std::string output_is_in(const std::string& host_path) {
  return host_path.empty() ? "" : "The output went to " + host::from_utf8(host_path);
}

}  // namespace

Tasks::Tasks(support::Library& library, std::string program_directory)
    : library_(library),
      disk_(library.machine.disk()),
      program_directory_(std::move(program_directory)),
      block_word_(support::ParameterBlock::address_word(library.machine.blocks()
                                                            .allocate(support::ParameterBlock::size)
                                                            .value_or(support::nil))) {
  library_.answers.MN_ATTACH(block_word_);
}

std::string Tasks::report(const std::string& program) {
  if (std::string lacking = lacking_database(); !lacking.empty()) return lacking;
  return run_into(host::Ports::host_path(host::PortName::lpt1), program,
                  {program_directory_, pointer_stem});
}

std::string Tasks::plot() {
  auto pictures = find_pictures(disk_, program_directory_);
  if (pictures.empty()) {
    const auto kinds = picture_kinds(disk_, program_directory_);
    if (kinds.empty()) {
      return "This design has no pictures to plot, nor can it have any: " + program_directory_ +
             " has no .GDF file, which makes a kind of file a picture.";
    }
    return "This design has no pictures to plot. A picture is a file " + listing(kinds, "or") +
           "; " + program_directory_ + " has a .GDF file for each kind.";
  }
  const auto picture = pick_picture(library_, std::move(pictures));
  if (!picture) return "";
  const IntermediateFile intermediate(disk_);
  if (!intermediate.path()) {
    return "No plot can be made: this design directory takes no new file (DOS error " +
           std::to_string(number(intermediate.path().error())) + ").";
  }
  const std::string name = intermediate.path()->substr(intermediate.path()->rfind('\\') + 1);
  host::Arguments words{program_directory_, name};
  words.insert(words.end(), picture->words.begin(), picture->words.end());
  std::string failure = run("PLOTPREP", words);
  if (failure.empty()) failure = run("PICPLOT", {program_directory_, name, "D"});
  return failure.empty() ? output_is_in(plotter_path(disk_, program_directory_)) : failure;
}

std::string Tasks::upload() {
  const std::string target_name_file = "OUTPUT.XMT";
  const PendingUpload pending = look_at_pending_upload(disk_);
  if (pending.unfinished && !pending.has_target) {
    // A stop came after the store, among the deletions of the work files: XFERDRV ends those.
    const std::string failure = run("XFERDRV", {});
    return failure.empty() ? "The upload that a stop left is stored, and its work files are gone."
                           : failure;
  }
  if (!pending.has_target && pending.sources.empty()) {
    return "No upload is pending: this design has no " + target_name_file + '.';
  }
  if (!pending.has_target) {
    return "No upload is pending: this design has " + listing(pending.sources, "and") +
           ", but no " + target_name_file + " to name the upload file.";
  }
  const std::string lacking = listing(pending.missing, "and") + ", which this design lacks.";
  if (pending.sources.empty() && !pending.unfinished) {
    if (!pending.missing.empty()) return "Nothing is uploaded: the upload needs " + lacking;
    return "Nothing is uploaded: this design has an " + target_name_file +
           ", but none of the files that hold what an upload carries: " +
           listing(upload_sources(), "or") + '.';
  }
  const auto lines = disk_.read_lines(target_name_file);
  const auto target =
      disk_.host_path(lines && !lines->empty() ? host::trim_right(lines->front()) : "");
  const std::string output = target ? *target : "";
  const auto before = stamp_of(disk_, output);
  const std::string failure = run("XFERDRV", {});
  const bool stored = failure.empty() && stamp_of(disk_, output) != before;
  if (pending.missing.empty()) return stored ? output_is_in(output) : failure;
  if (stored) return output_is_in(output) + ", without " + lacking;
  return (failure.empty() ? "Nothing is stored: the" : failure + " The") + " upload needs " +
         lacking;
}

std::string Tasks::purge() {
  constexpr int request_id_width = 32;
  constexpr host::Position field{support::message_row, 26};
  const std::string request_file = "REQUEST.DBF";
  if (!disk_.file_exists(request_file)) {
    return "There are no requests to purge: this design has no " + request_file + '.';
  }
  library_.forms.FM_MESSAGE(message::name_requests);
  const auto id = library_.forms.FM_GETTEXT(field, {key::enter, key::escape}, request_id_width, "");
  if (id.key == key::escape) return "";
  const std::string which = id.value.empty()
                                ? "the pending request"
                                : "every request whose ID begins with \"" + id.value + '"';
  if (!confirm("Purge " + which + "?")) return "Nothing is purged.";
  const auto before = contents_of(disk_, request_file);
  std::string failure =
      run("REQPURGE", id.value.empty() ? host::Arguments{} : host::Arguments{id.value});
  // REQPURGE says so itself when it finds nothing or fails, and then ends with 0 all the same.
  if (!failure.empty() || !before || contents_of(disk_, request_file) == before) return failure;
  return host::to_upper(which.substr(0, 1)) + which.substr(1) + " is purged.";
}

std::string Tasks::system_parameters(char option) {
  // Option C gives no answer; what it stores is in PARAMS.DAT, which is small.
  const auto settings = [this] {
    auto lines = disk_.read_lines(program_directory_ + "\\PARAMS.DAT");
    return lines ? std::move(*lines) : std::vector<std::string>{};
  };
  const auto before = settings();
  const Answer answer = ask("Q63", {pointer_stem + ".PTR", std::string(1, option)});
  if (!answer.failure.empty()) return answer.failure;
  const bool stored = option == 'C' ? settings() != before : !answer.text.empty();
  if (!stored) return "";
  if (option == 'A') return "The listing title of this design is now \"" + answer.text + "\".";
  if (option == 'B') return "The printer is installed: the reports of every design use it now.";
  return "The colours and pens are stored for every design.";
}

std::string Tasks::stored_defaults() {
  std::string lacking = lacking_database();
  return lacking.empty() ? run("q41", {program_directory_}) : lacking;
}

std::string Tasks::new_directory() {
  const Answer answer = ask("q57", {program_directory_});
  if (!answer.failure.empty() || answer.text.empty()) return answer.failure;
  return answer.text + " is made, and empty. To be a design, it needs a BL.PTR of three lines (" +
         program_directory_ + ", a name and a title) and a DESIGN.DB made from " +
         program_directory_ + "\\DESIGN.SQL, as the README shows.";
}

bool Tasks::confirm(const std::string& question) {
  library_.forms.FM_MESSAGE(message::confirm);
  library_.forms.FM_WRITE({support::message_row, 2}, library_.forms.attributes().prompt, question);
  const support::KeyCode answer =
      library_.keyboard.KB_GETKEY(support::KeySet::of("YyNn") | support::KeySet{key::escape});
  return answer == 'Y' || answer == 'y';
}

std::string Tasks::lacking_database() const {
  if (disk_.file_exists(design_database)) return "";
  return "This design has no " + std::string(design_database) + "; sqlite3 makes one from " +
         program_directory_ + "\\DESIGN.SQL.";
}

std::string Tasks::run(const std::string& program, const host::Arguments& arguments) {
  library_.screen.DS_INIT();
  const auto status =
      library_.machine.programs().run(program_directory_ + '\\' + program + ".EXE", arguments);
  if (!status) {
    return program + " cannot be started (DOS error " + std::to_string(number(status.error())) +
           ").";
  }
  if (*status == 0) return "";
  if (*status > highest_exit_code) {
    return program +
           (*status >> 8 == ended_by_break ? " was stopped by Ctrl-C." : " was ended by a signal.");
  }
  if (*status == support::exit_run_time_error) {
    // Its error screen has had its key already, or it stopped without one; the menu keeps its
    // words.
    const std::string error = error_on_screen(library_.machine.screen());
    if (!error.empty()) return program + " stopped on an error: " + error + '.';
  }
  if (program == "XFERDRV" && *status == exit_upload_running) {
    return "Another upload is running in this design. Try again when it has ended.";
  }
  // A program that shows no error screen may still have left its last message standing.
  if (const std::string message = message_on_screen(library_.machine.screen()); !message.empty()) {
    const std::string meaning = program == "PLOTPREP" ? meaning_of_plot_message(message) : "";
    return with_full_stop(program + " stopped on an error: " + message) +
           (meaning.empty() ? "" : ' ' + meaning + '.');
  }
  return program + " ended with exit code " + std::to_string(*status) + reason_for(*status) + '.';
}

Tasks::Answer Tasks::ask(const std::string& program, host::Arguments arguments) {
  arguments.push_back(block_word_);
  library_.answers.MN_PUTSLOT(answer_slot, "");
  std::string failure = run(program, arguments);
  return {std::move(failure), library_.answers.MN_GETSLOT(answer_slot)};
}

std::string Tasks::run_into(const std::string& output, const std::string& program,
                            const host::Arguments& arguments) {
  const auto before = stamp_of(disk_, output);
  const std::string failure = run(program, arguments);
  return failure.empty() && stamp_of(disk_, output) != before ? output_is_in(output) : failure;
}

}  // namespace outside
