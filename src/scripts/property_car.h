#pragma once
// The car catalogue: the player cars in their fixed order (a car's index is
// its position, from 1), the selected car, column reads with the price-set
// switch, the car rating, the strength of AI racers, and repair time and
// price by damage.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scripts/exl_car_color.h"
#include "scripts/exl_car_data.h"

namespace racecore {

class Game;
struct CarRecord;

// Bounds of a stat bar; for acceleration the minimum is the larger figure.
struct StatBound {
  double min;
  double max;
};

// A car's class letter and rating as the result lists show them: "C" to "S"
// for class 1 to 4, one blank, then the rating floored to one decimal
// ("B 152.3"). A class outside 1 to 4 shows the rating alone.
std::string CarClassAndRating(int carClass, double rating);

class PropertyCar {
 public:
  static constexpr int HOUR_PRICE = 2;
  static constexpr StatBound kBarAccl{7, 2};
  static constexpr StatBound kBarNos{10, 36};
  static constexpr StatBound kBarCtrl{6, 25};
  static constexpr StatBound kBarSpeed{150, 450};

  explicit PropertyCar(Game& game) : m_game(game) {}

  // The rows in catalogue order: carorder[i - 1] is car i.
  std::span<const CarRow> carorder() const { return m_rows; }
  int GetCarCount() const { return static_cast<int>(m_rows.size()); }
  // The row of car i, or null.
  const CarRow* Row(int index) const;

  std::optional<int> GetCarIndexByName(std::string_view name) const;
  // The same, with a diagnostic line for an unknown name.
  std::optional<int> GetIDByName(std::string_view name) const;
  bool IsCarExist(std::string_view name) const { return FindCarRow(name) != nullptr; }
  static bool IsCarRankValid(int carClass) { return carClass >= 1 && carClass <= 4; }
  // The class icon ("auto_lv4" for class 1 ... "auto_lv1" for class 4), or "".
  static std::string_view GetCarRankIcon(int carClass);

  void SetCurCar(int index);
  int GetCurCarIndex() const { return m_curCarIndex; }
  // The selected car's row; null until a car is selected.
  const CarRow* GetCurCar() const { return m_curCar; }

  // A column of car i; with a level (1 to 5) the entry of a list column. The
  // price columns follow the build's price set. Nothing (with a diagnostic)
  // for an unknown car, column or level.
  std::optional<CarColumn> GetDataByNum(int index, std::string_view column, std::optional<int> level = {}) const;
  // The same by car key, without the price-set switch.
  std::optional<CarColumn> GetDataByName(std::string_view name, std::string_view column,
                                         std::optional<int> level = {}) const;
  // A numeric column (or a list entry at a level) as a number, or nothing.
  std::optional<double> NumberByNum(int index, std::string_view column, std::optional<int> level = {}) const;

  // The fill of a stat bar, 0 to 1.
  static double GetPropertyRatio(double value, const StatBound& bound);

  int GetCarColorCount(std::string_view name) const;
  const CarColorEntry* GetCarColorData(std::string_view name, int number) const;
  std::optional<double> GetCarColorPrice(std::string_view name, int number) const;
  int GetPaintingCount(std::string_view name) const;
  std::optional<std::string_view> GetPaintingImg(std::string_view name, int number) const;
  std::optional<double> GetPaintingPrice(std::string_view name, int number) const;
  std::optional<double> GetShowHeight(std::string_view name) const;

  // The rating of a car at a record's upgrade levels, rounded up to one
  // decimal. Without arguments the selected car with its own record.
  double GetCarRate() const;
  double GetCarRate(int index) const;
  double GetCarRate(int index, const CarRecord& record) const;
  // The rating of an AI racer of a car and AI level, not rounded.
  double GetAICarRate(int index, int aiLevel) const;
  // An AI car just below the player's car and an AI level that leaves the
  // player at least 15 rating points ahead.
  std::pair<int, int> GenerateDynamicAIType(int playerIndex) const;
  // The lowest AI level (0 to 6) at which a car comes within 10 points of a rating.
  int GetAICarLvByRate(std::string_view name, double rating) const;
  // Raises a record's levels at random until it rates margin above the rating.
  void GenerateCarRecordByRate(std::string_view name, double rating, CarRecord& record, double margin) const;
  std::vector<int> GetCarIndexesByRank(int carClass) const;
  // The best owned car of a class, else a random car of it; nothing when the class has none.
  std::optional<int> GetOneCarIndexByRank(int carClass) const;

  // The car's life in fifths (0, 0.2 ... 1).
  double GetLifeRatio(int index) const;
  // Seconds and gold of a repair at the car's present damage.
  double GetRepairTime(int index) const;
  double GetRepairCost(int index) const;

 private:
  std::optional<CarColumn> Column(const CarRow& row, std::string_view column, std::optional<int> level) const;
  double Rate(const CarRow& row, int nos, int speed, int accl, int ctrl) const;
  // Decal n of a car key, or null with a diagnostic line.
  const CarPainting* Painting(std::string_view name, int number) const;

  Game& m_game;
  std::span<const CarRow> m_rows = ExlCarData();
  int m_curCarIndex = 1;
  const CarRow* m_curCar = nullptr;
};

}  // namespace racecore
