/*
 * Converts, stores and draws the numbers that other scripts rely on, and splits "_"-joined texts.
 * Conversions to int clamp or reject before the cast, because casting an out-of-range double is
 * undefined. Random helpers all draw through Unit, which bounds the engine's value, and list picks
 * build on RandomInt, sharing its lighter ends. Part lookups build on GetStringData and its memo.
 */
#include "scripts/util.h"

#include <algorithm>
#include <cmath>

#include "host/civil_time.h"
#include "scripts/game.h"

namespace racecore {

// 4 is held as 64 / (0.5 x 4 + 2) = 16 and reads back as 64 / (0.5 x 16) - 4 = 4. Values of 0 or
// more keep the divisor at 2 or above; -4 would make it 0.
Protected Set_protection(double value) { return Protected(Protected::kC / (Protected::kA * value + Protected::kB)); }

double Get_protection(const Protected& scrambled) {
  return Protected::kC / (Protected::kA * scrambled.m_scrambled) - Protected::kB / Protected::kA;
}

// 48.0000000001 gives 48, while 48.1 gives 49.
double CeilWhole(double value) { return std::ceil(value - kWholeTolerance); }

double FloorWhole(double value) { return std::floor(value + kWholeTolerance); }

int ClampToInt(double value, int lo, int hi) {
  // std::clamp would let NaN through to the cast.
  if (std::isnan(value)) return lo;
  return static_cast<int>(std::clamp(std::floor(value), static_cast<double>(lo), static_cast<double>(hi)));
}

std::optional<int> WholeNumber(const Value& value, int lo, int hi) {
  const std::optional<double> n = ValueNumber(value);
  // NaN fails the floor test, as it differs from itself; infinity passes that test and is stopped
  // by the range. 3.5 is refused, not rounded.
  if (!n || std::floor(*n) != *n || *n < lo || *n > hi) return std::nullopt;
  return static_cast<int>(*n);
}

int ClampedCount(std::optional<double> stored, int max) { return stored ? ClampToInt(*stored, 0, max) : 0; }

namespace {
constexpr int kMaxTimeField = 1000000;
}  // namespace

void SaveLocalTime(SaveSection& tbl, const TimeKey& key, const LocalTime& time) {
  tbl.SetNumber(key("year"), time.year);
  tbl.SetNumber(key("mon"), time.mon);
  tbl.SetNumber(key("day"), time.day);
  tbl.SetNumber(key("hour"), time.hour);
  tbl.SetNumber(key("min"), time.min);
  tbl.SetNumber(key("sec"), time.sec);
}

// The returned function owns its copy of the prefix, so it can outlive the caller's string.
TimeKey TimeKeyAfter(std::string prefix) {
  return [prefix = std::move(prefix)](std::string_view field) { return prefix + std::string(field); };
}

void LoadLocalTime(const SaveSection& tbl, const TimeKey& key, LocalTime& time) {
  const auto field = [&](std::string_view name, int& value) {
    if (const std::optional<double> stored = tbl.GetNumber(key(name))) {
      value = ClampToInt(*stored, -kMaxTimeField, kMaxTimeField);
    }
  };
  field("year", time.year);
  field("mon", time.mon);
  field("day", time.day);
  field("hour", time.hour);
  field("min", time.min);
  field("sec", time.sec);
}

double Util::SecondsSince(const LocalTime& then) const {
  const long long elapsed = ToEpochSeconds(m_game.bridge.GetLocalTime()) - ToEpochSeconds(then);
  return elapsed > 0 ? static_cast<double>(elapsed) : 0;
}

// From 23:59 to 00:01 the next day counts as a later day, though SecondsSince gives only 120.
bool Util::IsLaterDay(const LocalTime& then) const {
  const LocalTime now = m_game.bridge.GetLocalTime();
  // Dates at midnight are whole days apart; out-of-range months and days roll over.
  const auto midnight = [](const LocalTime& t) { return ToEpochSeconds({t.year, t.mon, t.day, 0, 0, 0}); };
  return midnight(now) > midnight(then);
}

double Util::Unit() const {
  // The host's draw is kept to [0, 1), so no pick can fall outside its list.
  const double u = m_game.engine.RandomUnit();
  // Written as a negation so that NaN ends up here along with negative draws.
  if (!(u >= 0)) return 0;
  return u < 1 ? u : std::nextafter(1.0, 0.0);
}

double Util::RandomFloat(double fmin, double fmax) {
  const double u = Unit();
  return u * (fmax - fmin) + fmin;
}

// RandomInt(1, 3) takes floor(2u + 1.5): u below 0.25 gives 1, below 0.75 gives 2, the rest 3.
int Util::RandomInt(int imin, int imax) {
  const double u = Unit();
  return static_cast<int>(std::floor(u * (imax - imin) + imin + 0.5));
}

// Unit stays below 1, so p = 1 always succeeds and p = 0 never does.
bool Util::RollChance(double p) { return Unit() < p; }

std::optional<int> Util::RandomIndex(std::size_t size, std::string_view caller) {
  if (size == 0) {
    m_game.Log(std::string(caller) + ": empty list");
    return std::nullopt;
  }
  return RandomInt(1, static_cast<int>(size)) - 1;
}

std::vector<int> Util::RandomOrder(std::size_t size, std::string_view caller) {
  std::vector<int> order;
  if (size == 0) {
    m_game.Log(std::string(caller) + ": empty list");
    return order;
  }
  const int count = static_cast<int>(size);
  std::vector<bool> taken(size, false);
  order.reserve(size);
  int index = RandomInt(1, count);
  for (int place = 0; place < count; ++place) {
    while (taken[static_cast<std::size_t>(index - 1)]) index = RandomInt(1, count);
    taken[static_cast<std::size_t>(index - 1)] = true;
    order.push_back(index - 1);
  }
  return order;
}

std::optional<std::string> Util::GetStringData(std::string_view text, int n) {
  if (n < 1) return std::nullopt;
  // Creates the text's memo even if the part turns out to be missing; only found parts are stored,
  // so a miss is searched again each time.
  auto& memo = m_stringList[std::string(text)];
  if (const auto it = memo.find(n); it != memo.end()) return it->second;

  std::size_t start = 0;
  // Skips n - 1 separators: part 2 of "gc_year_1" starts at 3 and ends before 7, giving "year".
  // Two separators in a row enclose an empty part, which counts.
  for (int part = 1; part < n; ++part) {
    const std::size_t sep = text.find('_', start);
    if (sep == std::string_view::npos) return std::nullopt;
    start = sep + 1;
  }
  const std::size_t end = text.find('_', start);
  std::string found(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
  memo.emplace(n, found);
  return found;
}

std::optional<std::string> Util::GetStringData(double number, int n) { return GetStringData(NumberText(number), n); }

// Ends at the first missing part, and leaves the parts it passed in the memo.
std::optional<int> Util::GetIndexOfStringPart(std::string_view text, std::string_view part) {
  for (int n = 1;; ++n) {
    const std::optional<std::string> found = GetStringData(text, n);
    if (!found) return std::nullopt;
    if (*found == part) return n;
  }
}

std::optional<std::string> Util::GetStringDataFromPart(std::string_view text, std::string_view part, int num) {
  m_game.Log("GetStringDataFromPart:whole:" + std::string(text) + "  part:" + std::string(part));
  const std::optional<int> index = GetIndexOfStringPart(text, part);
  if (!index) return std::nullopt;
  // For "a_b_c", part "b" and num 1, this reads part 3, "c". A negative num looks backwards, and a
  // result below 1 gives nothing.
  return GetStringData(text, *index + num);
}

}  // namespace racecore
