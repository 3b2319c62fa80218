/*
 * Finds a design's pictures by file name and works out where plotter output goes. The .GDF files
 * of the program directory drive the search: the stem of each is a picture type, and keywords
 * inside it choose one of three storage layouts. Both public picture functions start from that
 * same list, so the kinds told to the user and the pictures found follow one rule. Nothing is kept
 * between calls, and a search that fails counts as one that found nothing.
 */
#include "outside/menu/pictures.h"

#include "host/strings.h"
#include "plot/plot_parameters.h"

namespace outside {
namespace {

/// The matching names, without their extensions.
std::vector<std::string> stems(host::Disk& disk, const std::string& pattern,
                               host::Search search = host::Search::files) {
  std::vector<std::string> found;
  if (const auto entries = disk.find(pattern, search)) {
    // Only the last dot cuts. A name without one gives npos, and substr then keeps it whole.
    for (const auto& entry : *entries) found.push_back(entry.name.substr(0, entry.name.rfind('.')));
  }
  return found;
}

/// Where the pictures of a type lie, as its icon definitions say. PLOTPREP finds them by the same
/// keywords.
enum class Storage { plain, hierarchy, own_directory };

// HDG decides at once, even after an ADT line, while ADT only sets a flag that a later ADT line
// can change. A file that cannot be read counts as plain.
Storage storage_of(host::Disk& disk, const std::string& definitions) {
  constexpr std::size_t keyword_width = 3;
  constexpr std::size_t value_offset = 4;
  const auto lines = disk.read_lines(definitions);
  if (!lines) return Storage::plain;
  bool own_directory = false;
  for (std::string line : *lines) {
    for (char& code : line) {
      // Blanks keep the column positions and let trim drop such bytes at the ends. Where char is
      // signed, bytes above 127 are negative and meet the first test.
      if (code < ' ' || code > '~') code = ' ';
    }
    const std::string_view text = host::trim(line);
    const std::string keyword = host::to_upper(text.substr(0, keyword_width));
    if (keyword == "HDG") return Storage::hierarchy;
    // In "ADT 1" the value stands at offset 4, behind the keyword and one separator; 0 there means
    // no directory of its own.
    if (keyword == "ADT")
      own_directory = host::leading_number(host::slice(text, value_offset)) != 0;
  }
  return own_directory ? Storage::own_directory : Storage::plain;
}

/// "1.2.10" for the file name "-12A".
std::string level_of(std::string_view name) {
  std::string level;
  // Skips the hyphen that the caller's pattern matched; substr would throw on an empty name.
  for (const char code : name.substr(1)) {
    if (!level.empty()) level += '.';
    // One character is one number: '2' gives 2, and capitals carry on from 9, so 'A' gives 10.
    level += std::to_string(host::is_digit(code) ? code - '0' : code - 'A' + 10);
  }
  return level;
}

std::string file_name(const std::string& stem, const std::string& type) {
  return stem + '.' + type;
}

/// The pictures in the directory, each named by its directory on the command line.
void add_own_directory(host::Disk& disk, const std::string& directory, const std::string& type,
                       std::vector<Picture>& pictures) {
  const std::string prefix = directory + '\\';
  for (const std::string& stem : stems(disk, prefix + file_name("*", type))) {
    const std::string name = file_name(stem, type);
    pictures.push_back({prefix + name, "", {name, directory}});
  }
}

void add_hierarchy(host::Disk& disk, const std::string& name, const std::string& type,
                   std::vector<Picture>& pictures) {
  const std::string directory = name + '\\';
  const std::string top = file_name(name, type);
  if (disk.file_exists(directory + top)) pictures.push_back({directory + top, "top level", {top}});
  // The levels are listed even where the top picture is missing. In directory PUMP, -12.DFD gets
  // the words PUMP.DFD and 1.2, so its own file name stays off the command line.
  for (const std::string& stem : stems(disk, directory + file_name("-*", type))) {
    const std::string level = level_of(stem);
    pictures.push_back({directory + file_name(stem, type), "level " + level, {top, level}});
  }
}

std::vector<std::pair<std::string, Storage>> picture_types(host::Disk& disk,
                                                           std::string_view program_directory) {
  std::vector<std::pair<std::string, Storage>> types;
  const std::string definitions = std::string(program_directory) + '\\';
  for (const std::string& type : stems(disk, definitions + "*.GDF")) {
    types.emplace_back(type, storage_of(disk, definitions + file_name(type, "GDF")));
  }
  return types;
}

}  // namespace

std::vector<std::string> picture_kinds(host::Disk& disk, std::string_view program_directory) {
  std::vector<std::string> kinds;
  for (const auto& [type, storage] : picture_types(disk, program_directory)) {
    const std::string name = file_name("NAME", type);
    if (storage == Storage::plain) kinds.push_back(name);
    if (storage == Storage::hierarchy) kinds.push_back("NAME\\" + name);
    if (storage == Storage::own_directory) kinds.push_back("DIRECTORY\\" + name);
  }
  return kinds;
}

std::vector<Picture> find_pictures(host::Disk& disk, std::string_view program_directory) {
  const auto types = picture_types(disk, program_directory);
  std::vector<Picture> pictures;
  for (const auto& [type, storage] : types) {
    if (storage != Storage::plain) continue;
    for (const std::string& stem : stems(disk, file_name("*", type))) {
      pictures.push_back({file_name(stem, type), "", {file_name(stem, type)}});
    }
  }
  std::vector<std::string> directories;
  // Listed once, ahead of the loop over types, which goes through the same directories for each
  // type.
  if (const auto entries = disk.find("*.*", host::Search::files_and_directories)) {
    for (const auto& entry : *entries) {
      if ((entry.attributes & host::DirectoryEntry::directory) != 0)
        directories.push_back(entry.name);
    }
  }
  for (const auto& [type, storage] : types) {
    for (const std::string& directory : directories) {
      // The directory's name is also the stem of its top picture, so a name with a dot, "." and
      // ".." included, is passed over.
      if (storage == Storage::hierarchy && directory.find('.') == std::string::npos) {
        add_hierarchy(disk, directory, type, pictures);
      }
      if (storage == Storage::own_directory) add_own_directory(disk, directory, type, pictures);
    }
  }
  return pictures;
}

std::string plotter_path(host::Disk& disk, std::string_view program_directory) {
  using enum host::PortName;
  std::string device;
  int serial_port = 1;
  // Read as the plotter reads it, so that the menu names the file that the plot went to.
  plot::read_plot_parameters(disk, program_directory, [&](std::string_view line) {
    // A later PO line replaces the device of an earlier one.
    if (line.starts_with("PO")) {
      device = host::to_upper(
          plot::parse_output_setting(line, plot::OutputReading::plotter).device_name);
    } else if (line.starts_with("CP")) {
      // Its first field; an empty one leaves the port of an earlier line.
      const std::string_view value = plot::plotter_value(line);
      const std::string_view port = value.substr(0, value.find(','));
      if (!port.empty()) serial_port = host::leading_number(port);
    }
  });
  // The device is matched only after the whole file is read, as a CP line may follow the PO line.
  if (device == "LPT1" || device == "PRN") return host::Ports::host_path(lpt1);
  if (device == "LPT2") return host::Ports::host_path(lpt2);
  if (device == "LPT3") return host::Ports::host_path(lpt3);
  if (device == "COM1" || device == "AUX") return host::Ports::host_path(com1);
  // Plain COM takes its number from the CP line: 2 gives com2, and everything else, the initial 1
  // included, gives com1.
  if (device == "COM") return host::Ports::host_path(serial_port == 2 ? com2 : com1);
  // Other names count as files. The existence test comes before host_path's result is
  // dereferenced; without a file the path is empty, and the menu then names no output.
  return disk.file_exists(device) ? *disk.host_path(device) : "";
}

}  // namespace outside
