/*
 * Turns a control file into the rules for a translation. The second word on each of its first two
 * lines names a model; `load_rules` looks both up in the program directory that the pointer file
 * gives and loads them into one `Rules`, input model first. The control file's own lines then
 * supply the translate pairs and the binds. The first failure ends the load, and no partly filled
 * rules are returned.
 */
#include "translator/engine/control_file.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "console/pointer_file.h"
#include "translator/model/connections.h"
#include "translator/model/loader.h"
#include "translator/model/words.h"

namespace translator {
namespace {

using Lines = std::vector<std::string>;

/// One of the two models, in the order of the control file's lines.
struct ModelFile {
  std::string_view cannot_open;
  std::string_view reading;
  void (*load)(Rules& rules, std::span<const std::string> lines);
};

constexpr std::array<ModelFile, 2> model_files{{
    {"Cannot open input model file: ", "Reading input model file : ", load_input_model},
    {"Cannot open output model file:", "Reading output model file : ", load_output_model},
}};

std::optional<Lines> read_file(console::Console& console, const std::string& path,
                               std::string_view cannot_open, const std::string& progress) {
  auto file = console.disk.open_text(path);
  if (!file) {
    console.status.show(std::string(cannot_open) + path);
    return std::nullopt;
  }
  console.progress(progress);
  Lines lines;
  while (auto line = file->read_line()) lines.push_back(std::move(*line));
  // The loop ends without telling why. Asking for the error here keeps a file whose reading broke
  // off from passing as a whole one.
  if (!console.errors.check(file->error(), path)) return std::nullopt;
  return lines;
}

/// The second word of a control line; empty where there is none.
std::string model_name(const Lines& control, std::size_t line) {
  if (line >= control.size()) return {};
  Words words(control[line]);
  words.next();
  return std::string(words.next());
}

std::optional<console::PointerFile> find_program_directory(console::Console& console) {
  using enum console::PointerFile::Failure;
  const console::PointerFile pointer = console::read_pointer_file(console.disk);
  if (pointer.failure != none) {
    console.errors.catastrophic_error(pointer.error, console::pointer_file_name);
  }
  // Any failure has been reported above, but these two alone end the load. With another the
  // pointer is still handed back.
  if (pointer.failure == opening || pointer.failure == reading) return std::nullopt;
  return pointer;
}

}  // namespace

std::optional<Rules> load_rules(console::Console& console, std::string_view control_path) {
  const std::string path(control_path);
  const auto control =
      read_file(console, path, "Cannot open control file: ", "Open control file : " + path);
  // Checked before the pointer file is read, so a control file without an input model ends here
  // with no word about the program directory.
  if (!control || model_name(*control, 0).empty()) return std::nullopt;
  const auto pointer = find_program_directory(console);
  if (!pointer) return std::nullopt;

  Rules rules;
  for (std::size_t line = 0; const ModelFile& model : model_files) {
    const std::string name = model_name(*control, line++);
    if (name.empty()) return std::nullopt;
    const auto lines = read_file(console, pointer->path_of(name), model.cannot_open,
                                 std::string(model.reading) + name + "...");
    if (!lines) return std::nullopt;
    model.load(rules, *lines);
  }
  rules.translate_pairs = load_translate_pairs(*control);
  load_binds(rules, *control);
  return rules;
}

}  // namespace translator
