/*
 * Breaks a time into local calendar fields, and derives the order of a date from the first field
 * in the locale's own date format.
 */
#include "host/clock.h"

#include <langinfo.h>

#include <clocale>
#include <string>
#include <string_view>

namespace host {
namespace {

std::string locale_date_format() {
  // A separate locale object leaves the program's current locale untouched.
  const locale_t locale = newlocale(LC_TIME_MASK, "", nullptr);
  if (locale == nullptr) return {};
  // Copied before the locale that owns the text is freed.
  std::string format = nl_langinfo_l(D_FMT, locale);
  freelocale(locale);
  return format;
}

}  // namespace

DateTime local_time(std::time_t time) {
  std::tm parts{};
  localtime_r(&time, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

DateTime now() { return local_time(std::time(nullptr)); }

DateOrder date_order() {
  const std::string format = locale_date_format();
  // Skips flags and modifiers after the first '%': "%-d.%m.%Y" yields 'd'. Without a '%' both
  // searches give `npos`.
  const auto first_field = format.find_first_not_of("%-_0^#EO", format.find('%'));
  if (first_field == std::string::npos) return DateOrder::month_day_year;
  const auto is_one_of = [&](std::string_view letters) {
    return letters.find(format[first_field]) != std::string_view::npos;
  };
  if (is_one_of("de")) return DateOrder::day_month_year;
  if (is_one_of("CFYy")) return DateOrder::year_month_day;
  return DateOrder::month_day_year;
}

}  // namespace host
