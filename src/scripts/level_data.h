#pragma once
// The level catalogue: every test-drive and career level as one row, found
// by race type and level number, with the race modes, traffic levels and
// the mode and class text keys that the race and the screens share.

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace racecore {

class Game;

inline constexpr int MODE_NORMAL = 1;
inline constexpr int MODE_TIMING = 2;
inline constexpr int MODE_TAOTAI = 3;
inline constexpr int MODE_PK = 4;
inline constexpr int MODE_TEST = 5;
inline constexpr int MODE_SPECIFIC = 6;

inline constexpr int TRAFIC_CLEAR = 0;
inline constexpr int TRAFIC_NORMAL = 1;
inline constexpr int TRAFIC_BUSY = 2;

// Text and image keys of a race mode.
struct ModeKeys {
  std::string_view icon;
  std::string_view title;
  std::string_view intro;
};

// The keys of a mode 1 to 6, or null.
const ModeKeys* ModeInfo(int mode);
// The class title key of a race type 0 to 5, or "" for another type.
std::string_view RaceTypeSymbol(int type);

// One level. Car indexes are positions in the car order (1 to 22); AI levels
// are the upgrade levels an AI car has in all four stats; lists of five are
// indexed by AI start slot.
struct LevelRow {
  int m_raceType = 0;
  int m_Mode = MODE_NORMAL;
  std::string_view m_city;
  int m_unlockCount = 0;
  int m_testDrive = 0;
  int m_specificCar = 0;
  int m_carLevelLimit = 0;
  int m_aiCount = 5;
  std::array<int, 2> m_basePoint{1, 1};  // {car index, AI level}
  std::array<int, 5> m_aiTypeList{};
  std::array<int, 5> m_aiLevel{};
  std::array<int, 5> m_aiTypeList_{};
  std::array<int, 5> m_aiLevel_{};
  std::array<int, 5> m_aiDif{};
  int m_aiDegrade = 0;
  std::string_view m_star4;  // a race achievement key, "" for none
  int m_star4_count = 1;
  std::string_view m_star5;
  int m_star5_count = 1;
  int m_blockLevel = 1;
  int m_maxRound = 1;
  int m_pointPerStar = 80;
  double m_timing1 = 0;
  double m_timing2 = 0;
  double m_timing3 = 0;
  double m_dist1 = 0;
  double m_dist2 = 0;
  double m_dist3 = 0;
  int m_totalStars = 0;
  int m_unlockCount_mi = 0;
  int m_reward = 0;
};

// A field of a level row read by label: a number, a text or a list.
using LevelField = std::variant<double, std::string, std::vector<double>>;

// The rows of the catalogue, in their fixed order.
std::span<const LevelRow> ExlLevelData();

// The line level's table, indexed by line number from 1.
struct LevelLineData {
  std::array<int, 7> m_aiType{1, 1, 1, 1, 1, 1, 1};
  std::array<std::string_view, 7> m_scene{"scene/levels/race0/race0.lv", "scene/levels/race0/race0.lv",
                                          "scene/levels/race0/race0.lv", "scene/levels/race0/race0.lv",
                                          "scene/levels/race0/race0.lv", "scene/levels/race0/race0.lv",
                                          "scene/levels/race0/race0.lv"};
  std::array<int, 8> m_direction{};
};
inline constexpr LevelLineData exl_level_line_data{};

class LevelData {
 public:
  // The highest race type that Init looks for.
  static constexpr int TypeCount = 8;

  explicit LevelData(Game& game) : m_game(game) {}
  // A catalogue over other rows (for tests of the index).
  LevelData(Game& game, std::span<const LevelRow> rows) : m_game(game), m_rows(rows) {}

  // Builds the index: level n of type t is the n-th row of type t in row order.
  void Init();

  int GetRaceCount(int type) const;
  // The row of level n of a type, or null (with a diagnostic line).
  const LevelRow* GetRaceData(int type, int n) const;
  // m_unlockCount of level 1 of the type, or nothing.
  std::optional<int> GetCareerStarNeeded(int type) const;
  // A field of level n of a type, or one of the derived labels ("m_ModeIcon",
  // "m_ModeTitle", "m_ModeDesc", "m_cityTitle", "m_mapBg", "m_mapTrack"), read
  // at call time; nothing for an unknown label or level.
  std::optional<LevelField> GetRaceDataByLabel(int type, int n, std::string_view label) const;

  // Row numbers by race type.
  const std::map<int, std::vector<int>>& RaceIndex() const { return raceIndex; }
  std::span<const LevelRow> Rows() const { return m_rows; }

 private:
  Game& m_game;
  std::span<const LevelRow> m_rows = ExlLevelData();
  std::map<int, std::vector<int>> raceIndex;
};

// A field of a row by its name, or nothing.
std::optional<LevelField> GetLevelField(const LevelRow& row, std::string_view label);

}  // namespace racecore
