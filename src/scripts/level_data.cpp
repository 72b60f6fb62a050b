/*
 * Finds level rows by race type and level number and reads their fields by text label. Init must
 * run before the lookups, because they go through the index it builds; until then every type looks
 * empty. GetRaceData is the single way from type and number to a row, and the star and label
 * readers build on it. A label is tried as a mode key, then as a city key, and last as a plain
 * field of the row.
 */
#include "scripts/level_data.h"

#include "scripts/game.h"

namespace racecore {

namespace {

// Mode n sits at position n - 1, so the order must follow the MODE_ constants: MODE_PK is 4 and
// has the fourth entry.
constexpr std::array<ModeKeys, 6> kModeInfo{{
    {"icon_mode_normal", "event_mode_normal", "event_introduce_normal"},
    {"icon_mode_timing", "event_mode_timing", "event_introduce_timing"},
    {"taotai", "event_mode_taotai", "event_introduce_taotai"},
    {"icon_mode_pk", "event_mode_pk", "event_introduce_pk"},
    {"icon_mode_test", "event_mode_test", "event_introduce_test"},
    {"icon_mode_test", "event_mode_specific", "event_introduce_specific"},
}};

// Indexed from 0 by race type, unlike the mode table; types 0 and 1 share one key.
constexpr std::array<std::string_view, 6> kRaceTypeSymbol{"event_level_amateur",  "event_level_amateur",
                                                          "event_level_elite",    "event_level_pro",
                                                          "event_level_regional", "event_level_world"};

template <std::size_t N>
std::vector<double> List(const std::array<int, N>& values) {
  return std::vector<double>(values.begin(), values.end());
}

// A race achievement key, or 0 when there is none.
LevelField StarKey(std::string_view key) {
  // A missing goal comes back as a number, not as an empty text, so a reader must look at which
  // alternative it holds.
  if (key.empty()) return 0.0;
  return std::string(key);
}

}  // namespace

const ModeKeys* ModeInfo(int mode) { return At1(kModeInfo, mode); }

std::string_view RaceTypeSymbol(int type) {
  if (type < 0 || type >= static_cast<int>(kRaceTypeSymbol.size())) return {};
  return kRaceTypeSymbol[static_cast<std::size_t>(type)];
}

// Whole-number fields are widened to double, so a reader meets one number type. An unknown label
// returns nothing without a log line; the callers do the logging.
std::optional<LevelField> GetLevelField(const LevelRow& row, std::string_view label) {
  const std::pair<std::string_view, double> numbers[] = {
      {"m_raceType", row.m_raceType},
      {"m_Mode", row.m_Mode},
      {"m_unlockCount", row.m_unlockCount},
      {"m_testDrive", row.m_testDrive},
      {"m_specificCar", row.m_specificCar},
      {"m_carLevelLimit", row.m_carLevelLimit},
      {"m_aiCount", row.m_aiCount},
      {"m_aiDegrade", row.m_aiDegrade},
      {"m_star4_count", row.m_star4_count},
      {"m_star5_count", row.m_star5_count},
      {"m_blockLevel", row.m_blockLevel},
      {"m_maxRound", row.m_maxRound},
      {"m_pointPerStar", row.m_pointPerStar},
      {"m_timing1", row.m_timing1},
      {"m_timing2", row.m_timing2},
      {"m_timing3", row.m_timing3},
      {"m_dist1", row.m_dist1},
      {"m_dist2", row.m_dist2},
      {"m_dist3", row.m_dist3},
      {"m_totalStars", row.m_totalStars},
      {"m_unlockCount_mi", row.m_unlockCount_mi},
      {"m_reward", row.m_reward},
  };
  for (const auto& [name, value] : numbers) {
    if (name == label) return value;
  }
  if (label == "m_city") return std::string(row.m_city);
  if (label == "m_star4") return StarKey(row.m_star4);
  if (label == "m_star5") return StarKey(row.m_star5);
  if (label == "m_basePoint") return List(row.m_basePoint);
  if (label == "m_aiTypeList") return List(row.m_aiTypeList);
  if (label == "m_aiLevel") return List(row.m_aiLevel);
  if (label == "m_aiTypeList_") return List(row.m_aiTypeList_);
  if (label == "m_aiLevel_") return List(row.m_aiLevel_);
  if (label == "m_aiDif") return List(row.m_aiDif);
  return std::nullopt;
}

// Clearing first lets Init run again without doubling entries. If the rows had types 1, 0, 1, type
// 1 would hold rows 0 and 2, so its level 2 is row 2. Reordering rows of one type therefore
// renumbers its levels.
void LevelData::Init() {
  raceIndex.clear();
  for (int type = 0; type <= TypeCount; ++type) {
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
      if (m_rows[row].m_raceType == type) raceIndex[type].push_back(static_cast<int>(row));
    }
  }
}

// A type without rows has no entry in the map, so it counts as 0.
int LevelData::GetRaceCount(int type) const {
  const auto it = raceIndex.find(type);
  return it == raceIndex.end() ? 0 : static_cast<int>(it->second.size());
}

const LevelRow* LevelData::GetRaceData(int type, int n) const {
  const auto it = raceIndex.find(type);
  const int* row = it == raceIndex.end() ? nullptr : At1(it->second, n);
  if (row == nullptr) {
    m_game.Log("level_data: no level " + std::to_string(n) + " of race type " + std::to_string(type));
    return nullptr;
  }
  return &m_rows[static_cast<std::size_t>(*row)];
}

std::optional<int> LevelData::GetCareerStarNeeded(int type) const {
  const LevelRow* row = GetRaceData(type, 1);
  if (row == nullptr) return std::nullopt;
  return row->m_unlockCount;
}

std::optional<LevelField> LevelData::GetRaceDataByLabel(int type, int n, std::string_view label) const {
  const LevelRow* row = GetRaceData(type, n);
  if (row == nullptr) return std::nullopt;

  // If the row's mode has no keys, the three mode labels fall through to the field lookup and end
  // as unknown labels.
  if (const ModeKeys* mode = ModeInfo(row->m_Mode)) {
    if (label == "m_ModeIcon") return std::string(mode->icon);
    if (label == "m_ModeTitle") return std::string(mode->title);
    if (label == "m_ModeDesc") return std::string(mode->intro);
  }
  // City keys are read now: the title of a city may change during the run.
  const std::pair<std::string_view, std::string_view> cityLabels[] = {
      {"m_cityTitle", "title"}, {"m_mapBg", "bg"}, {"m_mapTrack", "track"}};
  for (const auto& [derived, field] : cityLabels) {
    if (label != derived) continue;
    // City data that is not text gives nothing, and unlike an unknown label it is not logged here.
    const Value value = m_game.CityInfo.GetCityData(row->m_city, field);
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    return std::nullopt;
  }
  std::optional<LevelField> field = GetLevelField(*row, label);
  if (!field) m_game.Log("level_data: no field " + std::string(label));
  return field;
}

}  // namespace racecore
