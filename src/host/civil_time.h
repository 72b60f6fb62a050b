#pragma once
// Conversion between a local date and time and a count of seconds, on the
// proleptic Gregorian calendar without time zones: what elapsed-time rules
// need, whatever clock the host keeps.

#include "host/local_time.h"

namespace racecore {

// Seconds since 1970-01-01 00:00:00 of the same calendar.
long long ToEpochSeconds(const LocalTime& time);
LocalTime FromEpochSeconds(long long seconds);

}  // namespace racecore
