/*
 * Checks how a picture is spread over plotter or printer pages: by reduction onto one page, or by
 * tiles that may overlap. Each test varies the option made by plotter() and lays out a picture
 * whose lower corner is usually (5000, 5000), then compares scale, rotation, windows or page
 * order. The same page size underlies nearly all expected numbers, so a change to it shifts them
 * together.
 */
#include "plot/layout/page_fitting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plot::layout {
namespace {

using testing::ElementsAre;

/// Upright, a page holds 1000 by 900 picture units; turned, 800 by 1125.
HardwareOption plotter(bool single_page, Point overlap = {}) {
  // A page loses one unit per side before scaling: 2000 / 2 is 1000 and 3200 / 4 is 800. Units in
  // y count 9/8, which makes 900 upright and 1125 turned.
  HardwareOption option;
  option.x_scale = 2;
  option.y_scale = 4;
  option.page_width = 2001;
  option.page_height = 3201;
  option.single_page = single_page;
  option.x_overlap = overlap.x;
  option.y_overlap = overlap.y;
  option.device_type = plotter_device_type;
  return option;
}

std::optional<PageLayout> lay_out(Point size, const HardwareOption& option, int page_lines = 0) {
  // Both corners belong to the picture, hence 4999: a size of 101 covers 5000 to 5100.
  return lay_out_pages({{5000, 5000}, Point{4999, 4999} + size}, option, page_lines);
}

TEST(PageFitting, OnePageReducesAndTurnsButNeverEnlarges) {
  struct Case {
    Point size;
    float x_scale;
    bool rotated;
    Rectangle window;
  };
  const Case cases[] = {
      {{101, 91}, 2, false, {{4551, 4596}, {5551, 5496}}},
      {{4000, 900}, 0.5, false, {{5000, 3650}, {9000, 7250}}},
      {{400, 2250}, 1, true, {{4400, 5000}, {6000, 7250}}},
      {{1600, 1800}, 1, false, {{4800, 5000}, {6800, 6800}}},  // fits as well either way
  };
  // The window is the page at the chosen scale, centred on the picture with halves truncated: for
  // a width of 101, (1000 - 101) / 2 is 449, so it starts at 4551.
  for (const auto& [size, x_scale, rotated, window] : cases) {
    SCOPED_TRACE(size.x);
    const PageLayout layout = lay_out(size, plotter(true)).value();
    EXPECT_EQ(layout.x_scale, x_scale);
    EXPECT_EQ(layout.y_scale, 2 * x_scale);
    EXPECT_EQ(layout.rotated, rotated);
    EXPECT_EQ(layout.page_count(), 1);
    EXPECT_EQ(layout.page(1).window, window);
  }
}

TEST(PageFitting, TilesAreAsFewAsWillDo) {
  struct Case {
    Point size, overlap, pages;
    bool rotated;
  };
  // Neighbours share the overlap, so two pages cover 2 * 1000 - 100 = 1900 and one unit more needs
  // a third. A picture smaller than the overlap still gets one page.
  const Case cases[] = {
      {{1000, 900}, {}, {1, 1}, false},       {{1001, 900}, {}, {2, 1}, false},
      {{800, 1125}, {}, {1, 1}, true},        {{1900, 10}, {100, 0}, {2, 1}, false},
      {{1901, 10}, {100, 0}, {3, 1}, false},  {{50, 50}, {100, 100}, {1, 1}, false},
      {{50, 1125}, {100, 100}, {1, 1}, true},
  };
  for (const auto& [size, overlap, pages, rotated] : cases) {
    SCOPED_TRACE(testing::Message() << size.x << " by " << size.y);
    const PageLayout layout = lay_out(size, plotter(false, overlap)).value();
    EXPECT_EQ((Point{layout.pages_along_x, layout.pages_along_y}), pages);
    EXPECT_EQ(layout.rotated, rotated);
  }
}

TEST(PageFitting, PagesRunDownTheColumns) {
  using Place = std::array<int, 4>;  // row, column, x, y
  const auto places = [](Point size) {
    const PageLayout layout = lay_out(size, plotter(false)).value();
    std::vector<Place> found;
    // Page numbers start at 1.
    for (int number = 1; number <= layout.page_count(); ++number) {
      const Page page = layout.page(number);
      found.push_back({page.line.row, page.line.column, page.origin.x, page.origin.y});
    }
    return found;
  };
  EXPECT_THAT(places({2000, 1800}), ElementsAre(Place{2, 1, 5000, 5900}, Place{1, 1, 5000, 5000},
                                                Place{2, 2, 6000, 5900}, Place{1, 2, 6000, 5000}));
  EXPECT_THAT(places({1600, 2250}), ElementsAre(Place{2, 1, 5800, 6125}, Place{1, 1, 5000, 6125},
                                                Place{2, 2, 5800, 5000}, Place{1, 2, 5000, 5000}));
}

TEST(PageFitting, WindowsEndAt32000) {
  // Centring would end this window at (32450, 32400); it is cut at 32000 instead of being shifted.
  const auto layout = lay_out_pages({{31900, 31900}, {31999, 31999}}, plotter(false), 0);
  EXPECT_EQ(layout.value().page(1).window, (Rectangle{{31450, 31500}, {32000, 32000}}));
}

TEST(PageFitting, PrinterPageIsMeasuredInLines) {
  HardwareOption printer = plotter(true);
  printer.device_type = 9;
  printer.margin_lines = {1, 2, 3, 4};
  printer.line_height = 11;
  // The four margins take 10 of the 101 lines; 91 * 11 - 1 is 1000, and 1000 / 4 * 9/8 is 281.
  // With 10 lines nothing is left.
  EXPECT_EQ(lay_out({500, 10}, printer, 101).value().page_size, (Point{1000, 281}));
  EXPECT_FALSE(lay_out({500, 10}, printer, 10));
}

TEST(PageFitting, UnusablePagesAreRefused) {
  EXPECT_FALSE(lay_out({10, 10}, plotter(false, {800, 0}))) << "as wide as the turned page";
  // Upright, the pages would advance by only 201 and 101 units, giving 41 by 82 of them.
  EXPECT_FALSE(lay_out({9000, 9000}, plotter(false, {799, 799}))) << "too many pages";
  HardwareOption option = plotter(true);
  option.y_scale = 0;
  EXPECT_FALSE(lay_out({10, 10}, option));
  option = plotter(true);
  option.page_width = 1;
  EXPECT_FALSE(lay_out({10, 10}, option));
}

}  // namespace
}  // namespace plot::layout
