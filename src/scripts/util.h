#pragma once
// Shared utilities: vectors, named colours, the value scrambler, random
// numbers with their list operations, and readers of "_"-joined part strings.

#include <array>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/local_time.h"
#include "host/save_section.h"
#include "host/value.h"
#include "host/vector3.h"

namespace racecore {

class Game;

// A colour as three components from 0 to 1.
using Rgb = std::array<double, 3>;

namespace Color {
inline constexpr Rgb WHITE{1, 1, 1};
inline constexpr Rgb RED{1, 0, 0};
inline constexpr Rgb GREEN{0, 1, 0};
inline constexpr Rgb BLUE{0, 0, 1};
inline constexpr Rgb Black{0, 0, 0};
}  // namespace Color

// A number held only in scrambled form, so race times and boost strengths
// never sit in memory as plain values. It can't be read raw: only
// Get_protection gives the number back. A default one holds a scrambled 0.
class Protected {
 public:
  Protected() = default;
  bool operator==(const Protected&) const = default;

 private:
  // C / (A v + B) and its inverse. Powers of two keep a stored 0 exact: the
  // read-back of 0 is B/A - B/A with both terms computed without rounding.
  static constexpr double kA = 0.5;
  static constexpr double kB = 2.0;
  static constexpr double kC = 64.0;

  explicit Protected(double scrambled) : m_scrambled(scrambled) {}
  double m_scrambled = kC / kB;

  friend Protected Set_protection(double value);
  friend double Get_protection(const Protected& scrambled);
};

// Scrambles a value of 0 or more.
Protected Set_protection(double value);
// The number that was passed to Set_protection.
double Get_protection(const Protected& scrambled);

// Random numbers from the engine and the memo of part strings. One per Game.
class Util {
 public:
  explicit Util(Game& game) : m_game(game) {}

  // A number in [fmin, fmax).
  double RandomFloat(double fmin, double fmax);
  // floor(u (imax - imin) + imin + 0.5): the two ends come up half as often as
  // each inner value.
  int RandomInt(int imin, int imax);
  // One draw of the engine's random source: true with probability p.
  bool RollChance(double p);

  // One entry, drawn with RandomInt(1, count); nothing for an empty list.
  template <class T>
  std::optional<T> GetRandomMember(const std::vector<T>& list) {
    const std::optional<int> index = RandomIndex(list.size(), "GetRandomMember");
    if (!index) return std::nullopt;
    return list[static_cast<std::size_t>(*index)];
  }

  // The same entries in random order; empty for an empty list.
  template <class T>
  std::vector<T> CreateRandOrderTable(const std::vector<T>& list) {
    std::vector<T> out;
    for (const int index : RandomOrder(list.size(), "CreateRandOrderTable")) {
      out.push_back(list[static_cast<std::size_t>(index)]);
    }
    return out;
  }

  // Part n (from 1) of a "_"-joined text, or nothing when it has fewer parts.
  std::optional<std::string> GetStringData(std::string_view text, int n);
  // A number is read as its text (250 -> "250").
  std::optional<std::string> GetStringData(double number, int n);
  // The number of the first part equal to `part`, or nothing.
  std::optional<int> GetIndexOfStringPart(std::string_view text, std::string_view part);
  // The part `num` places after the first part equal to `part`, or nothing.
  std::optional<std::string> GetStringDataFromPart(std::string_view text, std::string_view part, int num);

  // Seconds from a local time to the host's local time now; 0 when it lies
  // in the future (a clock set back never gives a negative wait).
  double SecondsSince(const LocalTime& then) const;
  // Today, by the host's local time, is a later calendar day than the date
  // of `then` (the time of day doesn't count).
  bool IsLaterDay(const LocalTime& then) const;

 private:
  double Unit() const;
  // 0-based index drawn with RandomInt(1, size); nothing for an empty list.
  std::optional<int> RandomIndex(std::size_t size, std::string_view caller);
  std::vector<int> RandomOrder(std::size_t size, std::string_view caller);

  Game& m_game;
  // Every part found so far, by whole text and part number; kept for the run.
  std::unordered_map<std::string, std::unordered_map<int, std::string>> m_stringList;
};

// A stored or remote number as an int, clamped into [lo, hi] first so that
// any finite or infinite value converts safely; NaN gives lo.
int ClampToInt(double value, int lo, int hi);

// A value (number or text) that is a whole number from lo to hi; nothing otherwise.
std::optional<int> WholeNumber(const Value& value, int lo, int hi);

// A position told by a service or read from a save: a whole number of at
// most nine digits either way; nothing otherwise.
inline constexpr int kMaxPosition = 999999999;
inline std::optional<int> WholePosition(const Value& value) { return WholeNumber(value, -kMaxPosition, kMaxPosition); }

// Whole numbers of points, cash and milliseconds: rounded up or down, where
// a product a hair off a whole number (80 x 0.6, 32.001 x 1000) counts as
// that number.
inline constexpr double kWholeTolerance = 1e-9;
double CeilWhole(double value);
double FloorWhole(double value);

// A saved count: missing reads as 0, and it is kept to 0..max.
int ClampedCount(std::optional<double> stored, int max);

// A local time in a saved section as six numbers, one key per field
// ("year" ... "sec"); `key` makes a field's key ("c1" + "year", "gc_year_1").
using TimeKey = std::function<std::string(std::string_view field)>;
void SaveLocalTime(SaveSection& tbl, const TimeKey& key, const LocalTime& time);
// Keys made of a prefix and the field ("check" -> "checkyear").
TimeKey TimeKeyAfter(std::string prefix);
// A missing field keeps the value it has; a stored one is kept in a range
// that date arithmetic can't overflow.
void LoadLocalTime(const SaveSection& tbl, const TimeKey& key, LocalTime& time);

// Entry n (from 1) of a container, or null when n is outside 1..size. The
// game numbers levels, cars, cities and tasks from 1 while containers count
// from 0; this is the one place that turns such a number into an index.
// A const container gives a pointer to const.
template <class C>
auto* At1(C& container, int n) {
  decltype(std::data(container)) entry = nullptr;
  if (n >= 1 && static_cast<std::size_t>(n) <= std::size(container)) {
    entry = std::data(container) + (n - 1);
  }
  return entry;
}

// The same for a view handed over by value (a span returned by a function):
// the entries belong to whoever the view looks at.
template <class T, std::size_t Extent>
T* At1(std::span<T, Extent> entries, int n) {
  if (n < 1 || static_cast<std::size_t>(n) > entries.size()) return nullptr;
  return &entries[static_cast<std::size_t>(n - 1)];
}

// The number of entries of any container.
template <class Container>
int GetTableLength(const Container& table) {
  return static_cast<int>(table.size());
}

}  // namespace racecore
