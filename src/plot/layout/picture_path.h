#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/machine.h"
#include "plot/layout/icon_definitions.h"
#include "plot/layout/layout_console.h"

/// From the command line to the picture's file. Whatever is wrong on the way is a fatal error.
namespace plot::layout {

struct CommandLine {
  std::string program_directory;
  std::string intermediate_file;
  /// The picture's path, or a point and its type.
  std::string picture;
  /// A path that gives the name, a level or a directory.
  std::optional<std::string> qualifier;
};

struct PictureName {
  std::string name;
  std::string type;
};

CommandLine parse_command_line(const host::Arguments& arguments, LayoutConsole& console);

PictureName picture_name(const CommandLine& command, LayoutConsole& console);

/// The path of a picture that exists, formed in the way that its type asks for.
std::string locate_picture(const CommandLine& command, const PictureName& picture,
                           const PictureType& type, host::Disk& disk, LayoutConsole& console);

[[noreturn]] void report_missing_picture(std::string_view path, LayoutConsole& console);

}  // namespace plot::layout
