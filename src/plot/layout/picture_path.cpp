/*
 * Finds the picture's file from the command line. `parse_command_line` comes first, `picture_name`
 * then settles name and type, and `locate_picture` builds the path in one of three ways, depending
 * on the picture type. The qualifier changes its meaning on the way: it can supply the name, a
 * level or a directory. The code relies on `fatal_error` not returning, as values are used right
 * after the checks.
 */
#include "plot/layout/picture_path.h"

#include "plot/fields.h"
#include "plot/layout/names.h"

namespace plot::layout {
namespace {

constexpr std::string_view too_few_arguments = "C01  Argument list is too short";

const std::string& required_qualifier(const CommandLine& command, LayoutConsole& console) {
  if (!command.qualifier) console.fatal_error(too_few_arguments);
  return *command.qualifier;
}

bool is_dot_form(std::string_view picture) {
  // A point with at most three characters behind it is a bare type; a separator makes it a path.
  return picture.starts_with('.') && picture.size() <= 1 + longest_extension &&
         picture.find_first_of(path_separators) == std::string_view::npos;
}

SplitPath split_valid_path(const std::string& path, LayoutConsole& console) {
  SplitPath split = split_path(path);
  if (split.fault != PathFault::none) console.fatal_error("C02  Invalid edit file name : " + path);
  return split;
}

std::string level_name(const CommandLine& command, const PictureName& picture,
                       LayoutConsole& console) {
  // Level "0", like a missing level, means the file named after the picture. It is caught here
  // because `encode_level_name` refuses zero.
  if (!command.qualifier || command.qualifier == "0") return picture.name;
  const auto code = encode_level_name(*command.qualifier);
  if (!code) report_missing_picture(*command.qualifier, console);
  return *code;
}

// A picture counts as existing if it can be opened.
bool file_exists(host::Disk& disk, std::string_view path) {
  return static_cast<bool>(disk.open(path));
}

/// Only a directory that is named after its picture may be made, and only in mode 1.
void ensure_directory(const std::string& directory, const PictureName& picture, int mode,
                      std::string_view path, host::Disk& disk, LayoutConsole& console) {
  if (disk.directory_exists(directory)) return;
  if (!disk.file_exists(directory)) {
    const SplitPath own = split_path(last_component(directory));
    // For the picture ORDERS of type DFD, the directory "WORK\ORDERS.DFD" may be made. If a file
    // already has the directory's name, this test is passed over and the outcome of
    // `make_directory` decides.
    if (mode > 1 || own.name != picture.name || own.extension != picture.type) {
      report_missing_picture(path, console);
    }
  }
  if (failed(disk.make_directory(directory))) {
    console.fatal_error("C03  Failed to create directory : " + directory);
  }
}

}  // namespace

CommandLine parse_command_line(const host::Arguments& arguments, LayoutConsole& console) {
  if (arguments.size() < 3) console.fatal_error(too_few_arguments);
  return {arguments[0], arguments[1], arguments[2],
          arguments.size() > 3 ? std::optional(arguments[3]) : std::nullopt};
}

PictureName picture_name(const CommandLine& command, LayoutConsole& console) {
  std::string working_name = command.picture;
  if (is_dot_form(working_name)) {
    // Just the name is taken from the qualifier: ".DFD" with "WORK\ORDERS.ABC" becomes
    // "ORDERS.DFD".
    working_name.insert(0, split_valid_path(required_qualifier(command, console), console).name);
  }
  const SplitPath split = split_valid_path(working_name, console);
  return {split.name, split.extension};
}

std::string locate_picture(const CommandLine& command, const PictureName& picture,
                           const PictureType& type, host::Disk& disk, LayoutConsole& console) {
  const auto existing = [&](std::string path) {
    if (!file_exists(disk, path)) report_missing_picture(path, console);
    return path;
  };
  const auto existing_in = [&](std::string_view directory, std::string_view name) {
    return existing(join_strings(directory, "\\", name, ".", picture.type));
  };
  // With level "1.2", ORDERS of type DFD is looked for as "ORDERS\-12.DFD"; without a level, as
  // "ORDERS\ORDERS.DFD".
  if (type.hierarchical) return existing_in(picture.name, level_name(command, picture, console));
  if (type.directory_mode == 0) return existing(command.picture);

  const std::string& directory = required_qualifier(command, console);
  // The file is looked for before the directory is dealt with, so a missing picture ends the run
  // without a directory being made.
  std::string path = existing_in(directory, picture.name);
  ensure_directory(directory, picture, type.directory_mode, path, disk, console);
  return path;
}

void report_missing_picture(std::string_view path, LayoutConsole& console) {
  console.fatal_error(join_strings("C10  Non existent picture : ", path));
}

}  // namespace plot::layout
