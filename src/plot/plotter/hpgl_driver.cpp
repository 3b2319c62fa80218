#include "plot/plotter/hpgl_driver.h"

#include "plot/fields.h"
#include "plot/numbers.h"

namespace plot::plotter {
namespace {

constexpr std::string_view label_terminator = "\x03";

/// Page labels have a size of their own, whatever the picture's scale is.
constexpr CharacterCell label_cell{22, 44};
constexpr float label_factor = 1.65F;

/// In device units: how far the labels stand above the page, and the second from its right edge.
constexpr int label_rise = 112;
constexpr int label_room = 1234;

/// A character's cell is this much wider than the character.
constexpr double cell_per_character = 1.5455;

/// The page width, in device units, at which the pen's parking corner changes.
constexpr int wide_page = 11000;

constexpr int dash_patterns = 5;

}  // namespace

HpglDriver::HpglDriver(OutputDevice& device, const HardwareOption& option, const TitleLine& title)
    : device_(device),
      option_(option),
      title_(title),
      width_(title.rotated ? option.page_height : option.page_width),
      height_(title.rotated ? option.page_width : option.page_height),
      cell_(label_cell) {}

void HpglDriver::send(const auto&... pieces) { device_.device_write(join_strings(pieces...)); }

/// A control character could end the label, and make a command of the rest.
void HpglDriver::send_label(std::string_view text) {
  send("LB", without_controls(text), label_terminator);
}

/// The plotter takes it in per cent of the page.
void HpglDriver::send_character_size(double factor, CharacterCell cell) {
  send("SR", single(factor * cell.width * 100 / width_), ",",
       single(factor * cell.height * 100 / height_), ";");
}

void HpglDriver::send_text_size() {
  send_character_size(single(title_.x_scale / cell_per_character), cell_);
}

HpglDriver::Position HpglDriver::scaled(std::int32_t x, std::int32_t y) const {
  return {times_fixed(x, to_fixed(title_.x_scale)), times_fixed(y, to_fixed(title_.y_scale))};
}

void HpglDriver::setup_plotter() {
  send(option_.start_string());
  if (title_.rotated) send("RO90;");
}

void HpglDriver::begin_page(const PageLine& page) {
  send("IW;");
  send("IP0,0,", width_, ",", height_, ";");
  send_character_size(label_factor, label_cell);
  if (option_.page_labels()) send_page_labels(page);
  send("IW0,0,", width_, ",", height_, ";");
  send_text_size();
  pen_position_.reset();
}

void HpglDriver::send_page_labels(const PageLine& page) {
  send("SP1;PU,0,", height_ + label_rise, ";");
  send_label(title_.picture_description);
  send("SP1;PU,", width_ - label_room, ",", height_ + label_rise, ";");
  send_label(page.number == 1
                 ? title_.picture_stamp
                 : join_strings("Page ", page.number, ", Row ", page.row, ", Col ", page.column));
}

void HpglDriver::set_style(const StyleLine& style) {
  send("SP", style.pen, ";");
  if (style.line_type >= 1 && style.line_type <= dash_patterns) {
    send("LT", style.line_type + 1, ";");
  } else {
    send("LT;");
  }
}

void HpglDriver::plot_vector(const VectorLine& vector) {
  const Position from = scaled(vector.x1, vector.y1);
  const Position to = scaled(vector.x2, vector.y2);
  if (pen_position_ != from) send("PU,", from.x, ",", from.y, ";");
  send("PD,", to.x, ",", to.y, ";");
  pen_position_ = to;
}

void HpglDriver::plot_text(const StringLine& string) {
  const Position at = scaled(string.x, string.y);
  send("PU,", at.x, ",", at.y, ";");
  pen_position_.reset();
  if (string.cell != cell_) {
    cell_ = string.cell;
    send_text_size();
  }
  if (option_.least_text_height > cell_.height * double{title_.y_scale}) {
    send_label(std::string(string.text.size(), '/'));
  } else {
    send_label(string.text);
  }
}

void HpglDriver::end_page() {
  const bool park_left =
      title_.rotated ? option_.page_width < wide_page : option_.page_width > wide_page;
  send("SP;PU,", park_left ? 0 : width_, ",", height_, ";");
  send(option_.page_end_string());
}

}  // namespace plot::plotter
