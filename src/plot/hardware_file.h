#pragma once

#include <array>
#include <string>
#include <string_view>

#include "host/disk.h"

namespace plot {

inline constexpr int colour_count = 16;

/// Lower types are printers.
inline constexpr int plotter_device_type = 10;

/// Bytes for the device, sent as they are.
using CommandSlot = std::string;

/// One section of a hardware file: a way to use a device.
struct HardwareOption {
  /// Device units per picture unit.
  float x_scale = 0;
  float y_scale = 0;
  bool single_page = false;
  /// In device units.
  int page_width = 0;
  int page_height = 0;
  /// Lines of a printer's page that the picture leaves free.
  std::array<int, 4> margin_lines{};
  /// Whether a character may stand partly outside the page.
  bool text_may_overhang = false;
  /// In device units; lower text is drawn as slashes.
  int least_text_height = 0;
  /// Of neighbouring pages, in picture units.
  int x_overlap = 0;
  int y_overlap = 0;
  bool form_pause = false;
  /// By colour.
  std::array<int, colour_count> pens{};
  std::array<CommandSlot, 10> commands;
  /// Device units per line of a printer.
  int line_height = 0;
  int device_type = 0;

  bool page_labels() const { return margin_lines[1] != 0; }
  const CommandSlot& start_string() const { return commands[0]; }
  const CommandSlot& reset_string() const { return commands[1]; }
  const CommandSlot& page_end_string() const { return commands[5]; }
};

enum class HardwareFault { none, file_not_found, option_not_found, syntax_error };

struct HardwareReading {
  HardwareFault fault = HardwareFault::none;
  /// After a syntax error, what the lines before it gave.
  HardwareOption option{};
};

HardwareReading read_hardware_file(host::Disk& disk, std::string_view path, char option_letter);

}  // namespace plot
