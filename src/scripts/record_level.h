#pragma once
// The saved career progress: one result per level of every race type, the
// best lap of every city, the race types bought open, and the level that was
// selected last.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/save_section.h"

namespace racecore {

class Game;

struct LevelRecord {
  bool win = false;
  double play = 0;
  double star = 0;                     // best rating, 0 to 3
  double helmet = 0;                   // 1 once the gold helmet was earned
  double time = 0;                     // best race time; 0 none
  double rank = 0;                     // best position; 0 none
  double distance = 0;                 // best head-to-head lead; 0 none
  std::array<double, 8> time_point{};  // best clock at the 1st to 8th checkpoint
};

struct CityRecord {
  std::string name;
  double time = 0;  // best lap; 0 none
  std::string car = "audi_tt";
};

class RecordLevel : public SavedTable {
 public:
  // Laps shorter than this are no lap records.
  static constexpr double kMinLapTime = 30;

  explicit RecordLevel(Game& game) : m_game(game) {}

  void Init();
  void Save(SaveSection& tbl) override;
  void Load(const SaveSection& tbl) override;

  // The record of level n of a type, or null (with a diagnostic line).
  LevelRecord* GetRecord(int type, int index);
  const LevelRecord* GetRecord(int type, int index) const;
  // The record of a city key, or null.
  CityRecord* GetCityRecord(std::string_view city);
  void UnlockType(int type);

  bool IsLevelUnlock(int type, int index) const;
  bool IsCityUnlock(std::string_view name) const;
  bool IsLevelNew(int type, int index) const;
  bool IsTypeNewLevel(int type) const;
  int LevelCount() const;
  int LevelFinishCount() const;
  int LevelFullStarCount() const;
  bool IsLevelFinishAll() const;
  bool IsLevelFullStarType(int type) const;
  bool IsLevelFullStarAll() const;
  double GetTypeStar(int type) const;
  double GetTotalHelmet() const;
  // The highest race type N such that types 1 to N all have levels.
  int CareerTypeCount() const;

  int m_sel_type = 0;
  int m_sel_level = 1;
  std::map<int, bool> m_unlock;
  std::map<int, std::vector<LevelRecord>> m_levels;
  std::vector<CityRecord> m_cities;

 private:
  // The levels of the career types 1 to N, each with its type.
  template <class Fn>
  void ForCareerLevels(Fn&& fn) const;

  Game& m_game;
};

}  // namespace racecore
