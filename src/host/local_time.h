#pragma once
// A local date and time of day, as the host's clock gives it.

namespace racecore {

struct LocalTime {
  int year = 0;
  int mon = 0;  // 1 to 12
  int day = 0;  // 1 to 31
  int hour = 0;
  int min = 0;
  int sec = 0;
  bool operator==(const LocalTime&) const = default;
};

}  // namespace racecore
