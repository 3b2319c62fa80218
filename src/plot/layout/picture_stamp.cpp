/*
 * Builds the line that identifies a picture by its name and the date and time of its last change.
 * The path is put into upper case and split, and the pieces are joined with the date in the order
 * asked for.
 */
#include "plot/layout/picture_stamp.h"

#include "host/strings.h"
#include "plot/fields.h"

namespace plot::layout {
namespace {

struct TitlePath {
  std::string_view directory, name, extension;
};

// The pieces are views into `path`, so the caller has to keep that string alive while it uses
// them.
TitlePath split_title_path(std::string_view path) {
  TitlePath split{.directory = {}, .name = path, .extension = {}};
  if (const auto separator = path.find_last_of("\\/:"); separator != std::string_view::npos) {
    split.directory = path.substr(0, separator);
    split.name = path.substr(separator + 1);
  }
  if (const auto point = split.name.rfind('.'); point != std::string_view::npos) {
    split.extension = split.name.substr(point + 1);
    split.name = split.name.substr(0, point);
  }
  return split;
}

std::string format_date(const host::DateTime& date, host::DateOrder order) {
  // Filled with a zero, so that 2005 gives "05".
  const std::string year = right_aligned(date.year % 100, 2, '0');
  switch (order) {
    case host::DateOrder::day_month_year:
      return join_strings(right_aligned(date.day, 2), "-", date.month, "-", year);
    case host::DateOrder::year_month_day:
      return join_strings(year, "-", date.month, "-", right_aligned(date.day, 2));
    default:
      return join_strings(right_aligned(date.month, 2), "-", date.day, "-", year);
  }
}

}  // namespace

std::string format_picture_stamp(std::string_view picture_path, const host::DateTime& modified,
                                 host::DateOrder order) {
  const std::string path = host::to_upper(picture_path);
  const TitlePath split = split_title_path(path);
  // The extension is compared after the change to upper case, so "dfd" matches too.
  // "ORDERS\-12.DFD" is then shown as ORDERS, since its file name holds just the level.
  return join_strings(host::pad_right(split.extension == "DFD" ? split.directory : split.name, 8),
                      " ", format_date(modified, order), " ", right_aligned(modified.hour, 2), ":",
                      right_aligned(modified.minute, 2, '0'));
}

}  // namespace plot::layout
