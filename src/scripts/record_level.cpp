/*
 * Keeps the player's progress per race type and level, the race types bought as a whole, and a lap
 * record per city. Levels count from 1; type 0 stands beside the career types 1 to n, and the
 * career totals leave it out by going through ForCareerLevels. Whether a level or city is open is
 * worked out on demand from flags, stars and wins. Init sizes everything from the catalogue, so
 * the catalogue must be filled before it, and Load must come after it.
 */
#include "scripts/record_level.h"

#include <algorithm>
#include <cmath>

#include "scripts/city_info.h"
#include "scripts/game.h"

namespace racecore {

namespace {

// Element p is the saved name of time_point[p], so the order must match that array.
constexpr std::array<std::string_view, 8> kTimePointKeys{"time_point_1", "time_point_2", "time_point_3",
                                                         "time_point_4", "time_point_5", "time_point_6",
                                                         "time_point_7", "time_point_8"};

// EntryKey(2, 1, "star") gives "t2l1star". Here k numbers the saved entries and is not the level
// index, which is stored under "id".
std::string EntryKey(int type, int k, std::string_view field) {
  return "t" + std::to_string(type) + "l" + std::to_string(k) + std::string(field);
}

}  // namespace

int RecordLevel::CareerTypeCount() const {
  // Stops at the first type without races: with races for types 1, 2, 3 and 5 the result is 3.
  // Type 5 would then be missing from the career totals and from the save.
  int n = 0;
  while (m_game.level_data.GetRaceCount(n + 1) > 0) ++n;
  return n;
}

void RecordLevel::Init() {
  m_sel_type = 0;
  m_sel_level = 1;
  m_unlock.clear();
  m_levels.clear();
  // Each type in the catalogue gets default records here, while the unlock flags below cover only
  // type 0 and the career types.
  for (const auto& [type, rows] : m_game.level_data.RaceIndex()) {
    m_levels[type] = std::vector<LevelRecord>(rows.size());
  }
  for (int t = 0; t <= CareerTypeCount(); ++t) m_unlock[t] = false;
  m_cities.clear();
  // A record's place in this list is its city number, which GetCityRecord relies on. Time 0 means
  // no lap record yet.
  for (const std::string_view city : CityNameByNum) m_cities.push_back({std::string(city), 0, "audi_tt"});
}

const LevelRecord* RecordLevel::GetRecord(int type, int index) const {
  const auto it = m_levels.find(type);
  const LevelRecord* record = it == m_levels.end() ? nullptr : At1(it->second, index);
  if (record == nullptr) {
    m_game.Log("record_level: no level " + std::to_string(index) + " of race type " + std::to_string(type));
  }
  return record;
}

LevelRecord* RecordLevel::GetRecord(int type, int index) {
  return const_cast<LevelRecord*>(static_cast<const RecordLevel&>(*this).GetRecord(type, index));
}

CityRecord* RecordLevel::GetCityRecord(std::string_view city) {
  const City* info = m_game.CityInfo.Find(city);
  // The name is first turned into a city number, then used as an index counted from 1. Failing
  // either step gives null and one log line.
  CityRecord* record = info == nullptr ? nullptr : At1(m_cities, info->num);
  if (record == nullptr) m_game.Log("record_level: no city record for " + std::string(city));
  return record;
}

void RecordLevel::UnlockType(int type) { m_unlock[type] = true; }

bool RecordLevel::IsLevelUnlock(int type, int index) const {
  // A bought type opens all its levels regardless of stars, and the catalogue is not consulted.
  if (const auto it = m_unlock.find(type); it != m_unlock.end() && it->second) return true;
  const LevelRow* row = m_game.level_data.GetRaceData(type, index);
  // The threshold is inclusive: with m_unlockCount 30, exactly 30 stars open the level.
  return row != nullptr && m_game.currency.m_star >= row->m_unlockCount;
}

// Either a lap record in the city or one won level set there is enough.
bool RecordLevel::IsCityUnlock(std::string_view name) const {
  for (const CityRecord& city : m_cities) {
    if (city.name == name && city.time > 0) return true;
  }
  // Starts at 0, so a win in type 0 opens a city too, although the career totals skip that type.
  for (int t = 0; t <= CareerTypeCount(); ++t) {
    const auto it = m_levels.find(t);
    if (it == m_levels.end()) continue;
    for (std::size_t i = 0; i < it->second.size(); ++i) {
      if (!it->second[i].win) continue;
      const LevelRow* row = m_game.level_data.GetRaceData(t, static_cast<int>(i) + 1);
      if (row != nullptr && row->m_city == name) return true;
    }
  }
  return false;
}

bool RecordLevel::IsLevelNew(int type, int index) const {
  const LevelRecord* record = GetRecord(type, index);
  // An unknown level is logged by GetRecord and counts as not new.
  return record != nullptr && record->play == 0;
}

bool RecordLevel::IsTypeNewLevel(int type) const {
  const auto it = m_levels.find(type);
  if (it == m_levels.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [](const LevelRecord& r) { return r.play == 0; });
}

// Calls fn(type, record) for each level of types 1 to n in ascending order, skipping types without
// records. The body stands in this source file, so code elsewhere can't instantiate it.
template <class Fn>
void RecordLevel::ForCareerLevels(Fn&& fn) const {
  const int n = CareerTypeCount();
  for (int t = 1; t <= n; ++t) {
    const auto it = m_levels.find(t);
    if (it == m_levels.end()) continue;
    for (const LevelRecord& record : it->second) fn(t, record);
  }
}

int RecordLevel::LevelCount() const {
  int count = 0;
  ForCareerLevels([&](int, const LevelRecord&) { ++count; });
  return count;
}

int RecordLevel::LevelFinishCount() const {
  int count = 0;
  ForCareerLevels([&](int, const LevelRecord& r) { count += r.win ? 1 : 0; });
  return count;
}

int RecordLevel::LevelFullStarCount() const {
  int count = 0;
  // The conditional binds looser than &&, so both tests together decide between 1 and 0.
  ForCareerLevels([&](int, const LevelRecord& r) { count += r.win && r.star == 3 ? 1 : 0; });
  return count;
}

// True for a career without levels, since 0 equals 0.
bool RecordLevel::IsLevelFinishAll() const { return LevelFinishCount() == LevelCount(); }

bool RecordLevel::IsLevelFullStarType(int type) const {
  const auto it = m_levels.find(type);
  if (it == m_levels.end()) return false;
  // Only stars are looked at, not `win`. A known type with no levels counts as full, an unknown
  // type does not.
  return std::all_of(it->second.begin(), it->second.end(), [](const LevelRecord& r) { return r.star >= 3; });
}

bool RecordLevel::IsLevelFullStarAll() const {
  bool all = true;
  // The walk can't stop early; once `all` is false the remaining calls leave it so.
  ForCareerLevels([&](int, const LevelRecord& r) { all = all && r.star >= 3; });
  return all;
}

double RecordLevel::GetTypeStar(int type) const {
  const auto it = m_levels.find(type);
  if (it == m_levels.end()) return 0;
  double stars = 0;
  for (const LevelRecord& r : it->second) stars += r.star;
  return stars;
}

double RecordLevel::GetTotalHelmet() const {
  double helmets = 0;
  ForCareerLevels([&](int, const LevelRecord& r) { helmets += r.helmet; });
  return helmets;
}

void RecordLevel::Save(SaveSection& tbl) {
  const int n = CareerTypeCount();
  tbl.SetNumber("sel_type", m_sel_type);
  tbl.SetNumber("sel_level", m_sel_level);
  tbl.SetNumber("typecount", n);
  for (int t = 0; t <= n; ++t) {
    // The index operator adds a false flag when the type has none yet.
    tbl.SetBool("unlock" + std::to_string(t), m_unlock[t]);
    int k = 0;
    const auto it = m_levels.find(t);
    if (it != m_levels.end()) {
      for (std::size_t i = 0; i < it->second.size(); ++i) {
        const LevelRecord& r = it->second[i];
        // Won levels, and a level whose helmet a lost race won: its bonus must
        // not be paid twice after a reload.
        if (!r.win && r.helmet <= 0) continue;
        // Only kept levels are numbered: if levels 1 and 4 of type 1 were won, t1l1id is 1 and
        // t1l2id is 4.
        ++k;
        tbl.SetNumber(EntryKey(t, k, "id"), static_cast<double>(i + 1));
        tbl.SetBool(EntryKey(t, k, "win"), r.win);
        tbl.SetNumber(EntryKey(t, k, "play"), r.play);
        tbl.SetNumber(EntryKey(t, k, "star"), r.star);
        tbl.SetNumber(EntryKey(t, k, "helmet"), r.helmet);
        tbl.SetNumber(EntryKey(t, k, "time"), r.time);
        tbl.SetNumber(EntryKey(t, k, "rank"), r.rank);
        tbl.SetNumber(EntryKey(t, k, "distance"), r.distance);
        for (std::size_t p = 0; p < kTimePointKeys.size(); ++p) {
          tbl.SetNumber(EntryKey(t, k, kTimePointKeys[p]), r.time_point[p]);
        }
      }
    }
    // Known only after the filter above, and written as 0 for a type with nothing to keep.
    tbl.SetNumber("count" + std::to_string(t), k);
  }
  tbl.SetNumber("citycount", static_cast<double>(m_cities.size()));
  for (std::size_t i = 0; i < m_cities.size(); ++i) {
    const std::string p = "c" + std::to_string(i + 1);
    tbl.SetText(p + "name", m_cities[i].name);
    tbl.SetNumber(p + "time", m_cities[i].time);
    tbl.SetText(p + "car", m_cities[i].car);
  }
}

void RecordLevel::Load(const SaveSection& tbl) {
  // These bounds only keep the conversion to int in range. Whether the level exists is checked
  // further down, once the records are read.
  m_sel_type = ClampToInt(tbl.GetNumber("sel_type").value_or(m_sel_type), -1000, 1000);
  m_sel_level = ClampToInt(tbl.GetNumber("sel_level").value_or(m_sel_level), -1000000, 1000000);

  const int typecount = ClampedCount(tbl.GetNumber("typecount"), LevelData::TypeCount);
  for (int t = 0; t <= typecount; ++t) {
    if (const std::optional<bool> bought = tbl.GetBool("unlock" + std::to_string(t))) m_unlock[t] = *bought;
    // Only won levels are written, so a type can't hold more entries than levels.
    const int levels = m_game.level_data.GetRaceCount(t);
    // A type the catalogue lacks has 0 levels, so its entries are not read.
    const int count = ClampedCount(tbl.GetNumber("count" + std::to_string(t)), levels);
    for (int k = 1; k <= count; ++k) {
      // Without an id the entry number stands in for it. An index outside the type's levels is
      // caught by the null check below.
      const int index = ClampToInt(tbl.GetNumber(EntryKey(t, k, "id")).value_or(k), -1000000, 1000000);
      LevelRecord* record = At1(m_levels[t], index);
      if (record == nullptr) {
        m_game.Log("load invalid level record.");
        continue;
      }
      LevelRecord& r = *record;
      // A missing field keeps the value the record already has.
      const auto number = [&](std::string_view field, double current) {
        return tbl.GetNumber(EntryKey(t, k, field)).value_or(current);
      };
      r.win = tbl.GetBool(EntryKey(t, k, "win")).value_or(r.win);
      r.play = std::max(0.0, number("play", r.play));
      // Stars are whole and at most 3: 2.7 becomes 2 and 9 becomes 3. Star totals and the
      // full-star checks build on this.
      r.star = std::clamp(std::floor(number("star", r.star)), 0.0, 3.0);
      // Brought down to 0 or 1, since GetTotalHelmet adds these values up; a saved 5 counts as one
      // helmet.
      if (tbl.Has(EntryKey(t, k, "helmet"))) r.helmet = number("helmet", r.helmet) > 0 ? 1 : 0;
      r.time = std::max(0.0, number("time", r.time));
      r.rank = std::max(0.0, number("rank", r.rank));
      // The one number of a level that may be negative.
      r.distance = number("distance", r.distance);
      for (std::size_t p = 0; p < kTimePointKeys.size(); ++p) {
        r.time_point[p] = std::max(0.0, number(kTimePointKeys[p], r.time_point[p]));
      }
    }
  }

  // Re-select the saved level; one the catalogue lacks falls back to the first test drive.
  if (m_game.level_data.GetRaceCount(m_sel_type) < m_sel_level || m_sel_level < 1) {
    m_game.Log("record_level Load: saved level " + std::to_string(m_sel_level) + " of race type " +
               std::to_string(m_sel_type) + " is not in the catalogue, level 1 of type 0 selected");
    m_sel_type = 0;
    m_sel_level = 1;
  }
  // Runs on each Load, even when nothing was saved, so that levelinfo agrees with m_sel_type and
  // m_sel_level.
  m_game.levelinfo.SelectLevel(m_sel_type, m_sel_level);

  const int cities = ClampedCount(tbl.GetNumber("citycount"), static_cast<int>(m_cities.size()));
  for (int i = 1; i <= cities; ++i) {
    const std::string p = "c" + std::to_string(i);
    CityRecord& city = m_cities[static_cast<std::size_t>(i - 1)];
    // Records stand in city-number order; a name from elsewhere would detach one.
    if (const std::optional<std::string> name = tbl.GetText(p + "name"); name && *name != city.name) {
      m_game.Log("record_level Load: city record " + std::to_string(i) + " names " + *name + ", kept as " + city.name);
    }
    city.time = tbl.GetNumber(p + "time").value_or(city.time);
    // A time too short to be a lap, a negative one included, becomes "no record", and the city no
    // longer counts as open through it. The car name is still loaded.
    if (city.time < kMinLapTime) city.time = 0;
    city.car = tbl.GetText(p + "car").value_or(city.car);
  }
}

}  // namespace racecore
