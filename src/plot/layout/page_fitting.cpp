/*
 * Works out how a picture is placed on paper: its scale, whether it is turned, and the grid of
 * pages that covers it. `lay_out_pages` gets the usable page from `page_size`, then either shrinks
 * the picture onto one page or spreads it at full scale over several. Fitting is done in square
 * units, where lengths along both axes compare directly; heights are multiplied by `aspect` again
 * before they go into the `PageLayout`. `PageLayout::page` later derives single pages from that
 * result.
 */
#include "plot/layout/page_fitting.h"

#include <cmath>
#include <numeric>

#include "plot/numbers.h"

namespace plot::layout {
namespace {

/// Picture units are lower than they are wide: nine of them up are as long as eight across.
constexpr double aspect = 1.125;

constexpr int highest_coordinate = 32000;
constexpr int most_pages = 32767;

/// Both values are of single precision; they are held as doubles to be computed with.
struct Size {
  double width, height;

  static Size rounded(double width, double height) { return {single(width), single(height)}; }
  Size turned() const { return {height, width}; }
};

/// The picture's size as if its units were square.
Size squared(Size picture) { return Size::rounded(picture.width, picture.height / aspect); }

Point whole(double x, double y) {
  return {coordinate(truncated<int>(x)), coordinate(truncated<int>(y))};
}

// The sizes are cut down before they are truncated, because a strong reduction can make the page
// very large in picture units.
Point whole_page(Size page, double largest) {
  return whole(std::min(page.width, largest), std::min(page.height, largest));
}

/// In square picture units.
std::optional<Size> page_size(const HardwareOption& option, int page_lines) {
  double height = option.page_height;
  // Below `plotter_device_type` the height follows from the printed lines that the margins leave;
  // otherwise the option gives it directly.
  if (option.device_type < plotter_device_type) {
    const int margins = std::reduce(option.margin_lines.begin(), option.margin_lines.end());
    height = static_cast<double>(page_lines - margins) * option.line_height;
  }
  // Besides refusing an empty page, this keeps the divisions below from a scale of zero or less.
  if (option.x_scale <= 0 || option.y_scale <= 0 || option.page_width <= 1 || height <= 1) {
    return std::nullopt;
  }
  return Size::rounded((option.page_width - 1.0) / option.x_scale, (height - 1) / option.y_scale);
}

/// The factor by which the picture just fills the page.
double fit_factor(Size picture, Size page) {
  return single(std::min(page.width / picture.width, page.height / picture.height));
}

// The page grows in picture units as the picture shrinks on paper. A picture of 1600 by 900 counts
// as 1600 by 800; on a page of 1000 by 800 it fits by 0.625 upright and by 0.5 turned, so it stays
// upright. The page then spans 1600 by 1440 picture units, and the origin lies 270 below the
// picture's corner.
PageLayout single_page_fit(Point corner, Size picture, Size page, const HardwareOption& option) {
  const double upright = fit_factor(squared(picture), page);
  const double turned = fit_factor(squared(picture), page.turned());
  const bool rotated = upright < turned;
  // The limit of 1 keeps a small picture at its own scale; it is centred, not enlarged.
  const double reduction = std::min(std::max(upright, turned), 1.0);
  if (rotated) page = page.turned();
  page = Size::rounded(page.width / reduction, single(page.height * aspect) / reduction);
  return {.x_scale = single(option.x_scale * reduction),
          .y_scale = single(option.y_scale * reduction),
          .rotated = rotated,
          .origin =
              corner - whole((page.width - picture.width) / 2, (page.height - picture.height) / 2),
          .page_size = whole_page(page, highest_coordinate)};
}

/// Overlapping pages side by side, in one direction.
struct Strip {
  int pages;
  /// What they leave free on each side of the picture.
  double margin;
};

// Neighbouring pages share `overlap`, so each further page adds only `step`, which must be above
// zero. A length of 2500 on pages of 1000 with an overlap of 100 needs 2400 / 900, rounded up to 3
// pages; they cover 2800 and leave a margin of 150. A length within the overlap still gets one
// page.
Strip cover(double length, double page, int overlap) {
  const double step = page - overlap;
  const int pages = std::max(truncated<int>(std::ceil(single((length - overlap) / step))), 1);
  return {pages, single(pages * step + overlap - length) / 2};
}

struct Grid {
  bool rotated;
  Strip along_x, along_y;

  // Computed in 64 bits, so that two large counts can be compared and checked against `most_pages`
  // without overflow.
  std::int64_t pages() const { return std::int64_t{along_x.pages} * along_y.pages; }
};

/// The picture is turned only if that saves pages.
Grid fit_pages(Size picture, Size page, Point overlap) {
  // The overlaps belong to the picture's axes and do not change places when the sheet is turned.
  const auto trial = [&](bool rotated, Size sheet) {
    return Grid{rotated, cover(picture.width, sheet.width, overlap.x),
                cover(picture.height, sheet.height, overlap.y)};
  };
  const Grid upright = trial(false, page);
  const Grid turned = trial(true, page.turned());
  return turned.pages() < upright.pages() ? turned : upright;
}

std::optional<PageLayout> tiled_layout(Point corner, Size picture, Size page,
                                       const HardwareOption& option) {
  const Point overlap{option.x_overlap, option.y_overlap};
  const double shorter_side = std::min(page.width, page.height);
  // Ensures that `cover` gets a step above zero in both directions, whichever way the sheet is
  // turned.
  if (shorter_side < 1 || shorter_side <= std::max(overlap.x, overlap.y)) return std::nullopt;
  const Grid grid = fit_pages(squared(picture), page, overlap);
  if (grid.pages() > most_pages) return std::nullopt;
  if (grid.rotated) page = page.turned();
  return PageLayout{
      .x_scale = option.x_scale,
      .y_scale = option.y_scale,
      .rotated = grid.rotated,
      .pages_along_x = grid.along_x.pages,
      .pages_along_y = grid.along_y.pages,
      .origin = corner - whole(grid.along_x.margin, single(grid.along_y.margin * aspect)),
      .page_size = whole_page(Size::rounded(page.width, page.height * aspect), 0xFFFF),
      .overlap = overlap};
}

}  // namespace

Page PageLayout::page(int number) const {
  // On the paper the pages run down each column, and the columns from left to right.
  const int rows = rotated ? pages_along_x : pages_along_y;
  // Row numbers grow upwards, so the first page of a column has the highest row. Upright with
  // three pages along y, page 5 is in row 3 - 4 % 3 = 2 and column 4 / 3 + 1 = 2, which makes both
  // `i` and `j` 1. When rotated, rows run along x, and column 1 has the highest y.
  const int row = rows - (number - 1) % rows;
  const int column = (number - 1) / rows + 1;
  const std::int64_t i = rotated ? row - 1 : column - 1;
  const std::int64_t j = rotated ? pages_along_y - column : row - 1;

  const Point step = page_size - overlap;
  const Point start{coordinate(origin.x + i * step.x), coordinate(origin.y + j * step.y)};
  const Point lower{std::max(start.x, 0), std::max(start.y, 0)};
  const Point upper{std::min(lower.x + page_size.x, highest_coordinate),
                    std::min(lower.y + page_size.y, highest_coordinate)};
  return {{row, column, number}, {lower, upper}, start};
}

std::optional<PageLayout> lay_out_pages(Rectangle extent, const HardwareOption& option,
                                        int page_lines) {
  const auto page = page_size(option, page_lines);
  if (!page) return std::nullopt;
  const Point span = extent.upper - extent.lower;
  // Both corners belong to the extent: from 0 to 99 there are 100 units.
  const Size picture = Size::rounded(span.x + 1, span.y + 1);
  if (option.single_page) return single_page_fit(extent.lower, picture, *page, option);
  return tiled_layout(extent.lower, picture, *page, option);
}

}  // namespace plot::layout
