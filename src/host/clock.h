#pragma once

#include <ctime>

namespace host {

/// Local time; the year has four digits, months and days count from 1.
struct DateTime {
  int year, month, day, hour, minute, second;
};

DateTime local_time(std::time_t time);
DateTime now();

/// The values are those of the DOS country information.
enum class DateOrder { month_day_year = 0, day_month_year = 1, year_month_day = 2 };

/// The order in which the locale (LC_TIME) writes a date.
DateOrder date_order();

}  // namespace host
