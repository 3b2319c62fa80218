#include "translator/module_parts.h"

#include <string>
#include <vector>

#include "translator/program_end.h"
#include "translator/upload_source.h"

namespace translator {
namespace {

constexpr std::string_view schema_tool = "/TOOL SCHEMA";
constexpr std::string_view schema_marker = "*SCHEMA";
constexpr std::string_view schema_deletion_marker = "*SCHEMA-DEL";
constexpr std::string_view kur_marker = "*KUR";
constexpr std::string_view kur_deletion_marker = "*KUR-DEL";

struct Module {
  std::string name;
  std::string schema_file;
  /// What warnings about the schema file call it.
  std::string label;
  /// The file name or pattern that the list gives for it, which a failed close names.
  std::string listed_as;
};

std::vector<host::DirectoryEntry> DirSrch(console::Console& console, std::string_view pattern) {
  using enum host::DosError;
  const auto found = console.disk.find(pattern);
  if (found) return *found;
  if (found.error() == no_more_files || found.error() == file_not_found) return {};
  end_program(console, exit_search_failed, "DirSrch: -1");
}

std::string module_base_name(const std::string& file_name) {
  return file_name.substr(0, file_name.find('.'));
}

/// What a line of the module list stands for: one module, or all that match a pattern.
std::vector<Module> modules_of(console::Console& console, const std::string& name) {
  const std::string schema_file = name + ".CSF";
  if (!name.starts_with('*')) return {{name, schema_file, name, schema_file}};
  std::vector<Module> modules;
  for (const host::DirectoryEntry& file : DirSrch(console, schema_file)) {
    modules.push_back({module_base_name(file.name), file.name, file.name, schema_file});
  }
  return modules;
}

/// Moves on to the next line with the marker; false when the file ends first.
bool skip_to(UploadSource& source, std::string_view marker) {
  while (source.read_line()) {
    if (source.line_has_marker(marker)) return true;
  }
  return false;
}

class ModuleWriter {
 public:
  ModuleWriter(console::Console& console, UploadFile& upload, bool replace)
      : console_(console), upload_(upload), replace_(replace) {}

  void write(const Module& module) {
    auto schema = UploadSource::open(console_, module.schema_file);
    if (!schema) return;
    console_.progress("Writing " + module.schema_file + "...");
    write_schema_part(module.label, *schema);
    console_.progress("Writing " + module.name + ".KUR...");
    write_kur_part(module.name);
    upload_.write_line(schema_tool);
    upload_.write_line(schema_marker);
    console_.progress("Writing " + module.schema_file + "...");
    schema->copy_file_lines(upload_);
    schema->close(module.listed_as);
  }

 private:
  /// Deals with all that stands before the schema statements. A first line that does not open a
  /// deletion section is taken for the "*SCHEMA" line.
  void write_schema_part(const std::string& label, UploadSource& schema) {
    if (!schema.read_line()) {
      warn("WARNING: Unexpected End-Of-File in " + label + ".  File not uploaded");
    }
    if (schema.line_has_marker(schema_deletion_marker)) {
      if (replace_ ? copy_deletions(schema) : skip_to(schema, schema_marker)) return;
      warn("WARNING: No *SCHEMA statement found in " + label + ".");
      warn("Will write '*SCHEMA' if applicable. No permanent change made.");
    } else if (replace_) {
      warn("WARNING: No *SCHEMA-DEL statement found in " + label + ".");
      warn("Will write '*SCHEMA-DEL'if applicable. No permanent change made.");
    }
  }

  /// False when the file ends before its "*SCHEMA" line.
  bool copy_deletions(UploadSource& schema) {
    upload_.write_line(schema_tool);
    do {
      schema.copy_line(upload_);
      if (!schema.read_line()) return false;
    } while (!schema.line_has_marker(schema_marker));
    return true;
  }

  void write_kur_part(const std::string& module_name) {
    const std::string file_name = module_name + ".KUR";
    auto dictionary = UploadSource::open(console_, file_name);
    if (!dictionary) return;
    upload_.write_line("/TOOL KUR");
    if (!replace_ && dictionary->read_line()) begin_without_deletions(file_name, *dictionary);
    dictionary->copy_file_lines(upload_);
    dictionary->close();
  }

  /// Starts at the dictionary file's first line, and sees that a "*KUR" line comes first.
  void begin_without_deletions(const std::string& file_name, UploadSource& dictionary) {
    const bool has_line =
        !dictionary.line_has_marker(kur_deletion_marker) || skip_to(dictionary, kur_marker);
    if (!dictionary.line_has_marker(kur_marker)) {
      warn("No *KUR statement found in " + file_name + ".");
      warn("Writing '*KUR'; no permanent change made.");
      upload_.write_line(kur_marker);
    }
    if (has_line) dictionary.copy_line(upload_);
  }

  void warn(std::string_view text) { console_.warnings.show_warning(text); }

  console::Console& console_;
  UploadFile& upload_;
  bool replace_;
};

}  // namespace

void write_module_parts(console::Console& console, std::string_view module_list, UploadFile& upload,
                        bool replace) {
  auto list = UploadSource::open(console, module_list);
  if (!list) return;
  ModuleWriter writer(console, upload, replace);
  while (const auto name = list->read_name()) {
    for (const Module& module : modules_of(console, *name)) writer.write(module);
  }
  list->close();
}

}  // namespace translator
