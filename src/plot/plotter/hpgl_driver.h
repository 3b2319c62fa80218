#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "plot/hardware_file.h"
#include "plot/intermediate_lines.h"
#include "plot/plotter/output_device.h"

namespace plot::plotter {

/// Turns the lines of the intermediate file into HP-GL.
class HpglDriver {
 public:
  HpglDriver(OutputDevice& device, const HardwareOption& option, const TitleLine& title);

  void setup_plotter();
  void begin_page(const PageLine& page);
  void set_style(const StyleLine& style);
  void plot_vector(const VectorLine& vector);
  void plot_text(const StringLine& string);
  void end_page();

 private:
  /// In device units.
  struct Position {
    std::int64_t x, y;
    bool operator==(const Position&) const = default;
  };

  Position scaled(std::int32_t x, std::int32_t y) const;
  void send(const auto&... pieces);
  void send_label(std::string_view text);
  void send_character_size(double factor, CharacterCell cell);
  void send_text_size();
  void send_page_labels(const PageLine& page);

  OutputDevice& device_;
  const HardwareOption& option_;
  const TitleLine& title_;
  /// Of the page as the plotter sees it, after any rotation.
  int width_;
  int height_;
  /// That of the latest text, also from an earlier page.
  CharacterCell cell_;
  /// The end of the latest vector, as long as the pen is still there.
  std::optional<Position> pen_position_;
};

}  // namespace plot::plotter
