/*
 * Checks, as fixed strings, how paths are split, how level numbers become file names and how a
 * picture's name and date are printed.
 */
#include "plot/layout/names.h"

#include <gtest/gtest.h>

#include "plot/layout/picture_stamp.h"

namespace plot::layout {
namespace {

TEST(Names, PathsAreSplit) {
  const auto pieces = [](std::string_view path) {
    const SplitPath split = split_path(path);
    EXPECT_EQ(split.fault, PathFault::none) << path;
    return split.drive + "|" + split.directory + "|" + split.name + "|" + split.extension;
  };
  EXPECT_EQ(pieces("C:\\PICS\\ORDERS.DFD"), "C:|\\PICS\\|ORDERS|DFD");
  EXPECT_EQ(pieces("../my.dir/12345678.a"), "|../my.dir/|12345678|a");

  // The numbers are the values of the PathFault enumerators, so renumbering those breaks this
  // table.
  const std::pair<const char*, int> faults[] = {
      {"ORDERS", 1},      {"A.", 3},        {"A.B.C", 4}, {"A.BCDE", 5},
      {"AB:C.D", 6},      {"A:B:C.D", 7},   {"X/.D", 8},  {"A\\B:C.D", 10},
      {"123456789.D", 9}, {"my.dir/A", 10}, {"A.B:C", 10}};
  for (const auto& [path, fault] : faults) {
    EXPECT_EQ(split_path(path).fault, static_cast<PathFault>(fault)) << path;
  }
}

TEST(Names, Levels) {
  // Each number becomes one character, 10 to 35 being A to Z; seven of them and the dash make
  // eight characters, as many as a name may have.
  EXPECT_EQ(encode_level_name("1.2.10"), "-12A");
  EXPECT_EQ(encode_level_name("1.2.3.4.5.6.35"), "-123456Z");
  for (const char* const level : {"", "0", "01", "1..2", "1.", "36", "1a", "1.2.3.4.5.6.7.8"}) {
    EXPECT_FALSE(encode_level_name(level)) << level;
  }
}

TEST(Names, Stamps) {
  using enum host::DateOrder;
  constexpr host::DateTime time{2105, 3, 7, 9, 4, 0};
  EXPECT_EQ(format_picture_stamp("my.dir/a.lds", time, month_day_year), "A         3-7-05  9:04");
  // A file name that begins with a dash is a level, so the stamp shows its directory's name
  // instead.
  EXPECT_EQ(format_picture_stamp("sales\\-1.dfd", time, day_month_year), "SALES     7-3-05  9:04");
  EXPECT_EQ(format_picture_stamp("C:PICTURES.X", time, year_month_day), "PICTURES 05-3- 7  9:04");
}

}  // namespace
}  // namespace plot::layout
