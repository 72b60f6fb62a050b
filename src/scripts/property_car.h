#pragma once
// The car catalogue: the player cars in their fixed order (a car's index is
// its position, from 1), the selected car, column reads with the price-set
// switch, the car rating, the strength of AI racers, and repair time and
// price by damage.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scripts/exl_car_color.h"
#include "scripts/exl_car_data.h"
#include "scripts/record_car.h"

namespace racecore {

class Game;

// Bounds of a stat bar; for acceleration the minimum is the larger figure.
struct StatBound {
  double min;
  double max;
};

// A price as the screens show and charge it: paid in cash or in crystals,
// the amount after the VIP and sale factors, and the list amount before them.
// `gold` and `crystal` are both amounts after factors, as the payment takes them.
struct ShownPrice {
  bool cash = true;
  double price = 0;
  double list = 0;
  double gold = 0;
  double crystal = 0;
  // The list amount is shown beside a discounted price.
  bool Discounted() const { return price != list; }
};

// One upgradable property: its record field and notice word, its value and
// price lists in the catalogue, its bar bounds and bar clip.
struct UpgradeRow {
  std::string_view word;
  int CarRecord::*level;
  LevelList CarRow::*value;
  LevelList CarRow::*gold;
  LevelList CarRow::*crystal;
  StatBound bound;
  std::string_view clip;
};

// What a paint slot puts on a car: three body colour layers (slots 0 to 2,
// the table's 0-255 figures divided by 255, unclamped) or a decal image.
struct CarPaint {
  bool decal = false;
  std::array<std::array<double, 3>, 3> layers{};
  std::string_view image;
};

// The tint of a colour's swatch: per channel L1 x 0.7 + L2 x 0.49 + L3 x
// 0.343 over the three layers, clamped to 0..1.
std::array<double, 3> PaintSwatch(const CarPaint& paint);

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
  // The four upgradable properties in screen order: top speed, acceleration, NOS, control.
  static constexpr std::array<UpgradeRow, 4> kUpgradeRows{{
      {"speed", &CarRecord::speed, &CarRow::topSpeed, &CarRow::m_upgradeGoldTopSpeed, &CarRow::m_upgradeDiaTopSpeed,
       kBarSpeed, "ani_mask_speed"},
      {"accl", &CarRecord::accl, &CarRow::accelerate, &CarRow::m_upgradeGoldAccelerate, &CarRow::m_upgradeDiaAccelerate,
       kBarAccl, "ani_mask_accl"},
      {"nos", &CarRecord::nos, &CarRow::nos, &CarRow::m_upgradeGoldNos, &CarRow::m_upgradeDiaNos, kBarNos,
       "ani_mask_nos"},
      {"ctrl", &CarRecord::ctrl, &CarRow::ctrl, &CarRow::m_upgradeGoldCtrl, &CarRow::m_upgradeDiaCtrl, kBarCtrl,
       "ani_mask_ctrl"},
  }};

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

  // The price of car i in the garage: cash when its cash list price is
  // above 0, else crystals; the VIP car factor first, then the sale factor.
  // Nothing (with a diagnostic) for an unknown car.
  std::optional<ShownPrice> GetCarPrice(int index) const;
  // The price of raising property row (0 to 3 of kUpgradeRows) of car i from
  // level L to L + 1: cash when the cash list entry at L is above 0, else
  // crystals; the VIP upgrade factor, then the car's sale factor. Nothing
  // for an unknown car or row, or a level outside 1 to 4.
  std::optional<ShownPrice> GetUpgradeStepPrice(int index, int row, int level) const;
  // Raising all four properties of car i to the top, in crystals.
  std::optional<ShownPrice> GetUpgradeAllPrice(int index) const;
  // The crystal price of paint slot 1..10 of a car while it is locked:
  // colours through the VIP paint rule, decals (slot - 7) without it, both
  // then through the paint sale factor. Nothing for a slot the car lacks.
  std::optional<double> GetPaintSlotPrice(std::string_view name, int slot) const;
  // What paint slot n of a car shows: colour entry n while n is within the
  // car's colour count, else decal n minus that count. Nothing (with a
  // diagnostic) for a slot the car lacks.
  std::optional<CarPaint> GetPaintOfSlot(std::string_view name, int slot) const;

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
