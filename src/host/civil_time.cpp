/*
 * Converts between calendar fields and a signed second count by way of whole days. Both directions
 * count years from March, which puts the leap day last, and work in 400-year eras of 146097 days.
 * Dates before 1970 give negative counts.
 */
#include "host/civil_time.h"

namespace racecore {

namespace {

// Days since 1970-01-01 of a civil date (months and days may run over).
long long DaysFromCivil(long long y, long long m, long long d) {
  y -= m <= 2 ? 1 : 0;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

long long ToEpochSeconds(const LocalTime& t) {
  // Months outside 1 to 12 roll into neighbouring years.
  long long year = t.year;
  long long month = t.mon - 1;
  // Rounds down for negative months: month 0 of 2024 gives -1 here, so December 2023.
  year += month >= 0 ? month / 12 : (month - 11) / 12;
  month = ((month % 12) + 12) % 12 + 1;
  // Adding the day separately lets day 0 or 32 run into the neighbouring month.
  const long long days = DaysFromCivil(year, month, 1) + (t.day - 1);
  return days * 86400 + static_cast<long long>(t.hour) * 3600 + static_cast<long long>(t.min) * 60 + t.sec;
}

LocalTime FromEpochSeconds(long long seconds) {
  // Rounds down, so -1 second is day -1 with 86399 seconds left, 23:59:59.
  long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  long long rest = seconds - days * 86400;
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  // The corrections remove leap days; the last keeps day 146096 in year 399 instead of 400.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp + (mp < 10 ? 3 : -9);
  const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  LocalTime t;
  t.year = static_cast<int>(y);
  t.mon = static_cast<int>(m);
  t.day = static_cast<int>(d);
  t.hour = static_cast<int>(rest / 3600);
  rest %= 3600;
  t.min = static_cast<int>(rest / 60);
  t.sec = static_cast<int>(rest % 60);
  return t;
}

}  // namespace racecore
