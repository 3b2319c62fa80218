#pragma once

#include <optional>

#include "plot/hardware_file.h"
#include "plot/intermediate_lines.h"
#include "plot/layout/geometry.h"

namespace plot::layout {

struct Page {
  PageLine line;
  /// The part of the picture that the page shows. It lies within 0 to 32000.
  Rectangle window;
  /// The picture's point at the lower left corner of the page; it may lie below 0.
  Point origin;
};

/// The grid of pages that covers a picture, in picture units.
struct PageLayout {
  /// Device units per picture unit.
  float x_scale = 0;
  float y_scale = 0;
  /// Whether the picture is turned by 90 degrees on the paper.
  bool rotated = false;
  int pages_along_x = 1;
  int pages_along_y = 1;
  Point origin{};
  Point page_size{};
  Point overlap{};

  int page_count() const { return pages_along_x * pages_along_y; }

  /// Pages are numbered from 1, in the order in which they are plotted.
  Page page(int number) const;
};

/// Centres the picture on one page, reduced if need be, or on as few pages as will hold it. None
/// when the option leaves no usable page or asks for too many. `page_lines` is a printer's.
std::optional<PageLayout> lay_out_pages(Rectangle extent, const HardwareOption& option,
                                        int page_lines);

}  // namespace plot::layout
