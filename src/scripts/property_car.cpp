/*
 * Answers questions about cars by joining the fixed catalogue rows with the player's records. Most
 * calls turn an index or a name into a row first, and a failed lookup gives an empty result, null
 * or zero, often with a log line. Ratings come from one formula fed with upgrade levels, which
 * serves the player's cars, AI racers and generated opponents alike. Prices start from a list
 * amount, which in most cases passes through the VIP rule and then the sale factor. The selected
 * car is the only state changed here.
 */
#include "scripts/property_car.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "scripts/game.h"

namespace racecore {

namespace {

constexpr std::array<std::string_view, 4> kRankImg{"auto_lv4", "auto_lv3", "auto_lv2", "auto_lv1"};

// Ratings, repair times and prices are rounded up; a product a hair above
// the whole tenth, second or coin it stands for must not round up one more.
constexpr double kRateTolerance = 1e-9;

// Entry n (from 1) of a fixed list, with n kept to the list's range: an
// upgrade level or a price set outside it reads its nearest end.
template <std::size_t N>
double Entry(const std::array<double, N>& list, int n) {
  // An empty list would give the clamp an upper bound below its lower one, which is undefined.
  // With the clamp in place the lookup has an entry to return: in a list of five, 0 reads entry 1
  // and 9 reads entry 5.
  static_assert(N > 0);
  return *At1(list, std::clamp(n, 1, static_cast<int>(N)));
}

constexpr std::array<std::string_view, 4> kClassLetter{"C", "B", "A", "S"};

}  // namespace

std::string CarClassAndRating(int carClass, double rating) {
  // The tolerance guards against a product just under a whole tenth: 1522.9999999999 floors to
  // 1523 and shows 152.3, not 152.2.
  const std::string tenths = NumberText(std::floor(rating * 10 + kRateTolerance) / 10);
  const std::string_view* letter = At1(kClassLetter, carClass);
  return letter == nullptr ? tenths : std::string(*letter) + " " + tenths;
}

const CarRow* PropertyCar::Row(int index) const { return At1(m_rows, index); }

std::optional<int> PropertyCar::GetCarIndexByName(std::string_view name) const {
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    if (m_rows[i].name == name) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

// Use this where an unknown name is an error; GetCarIndexByName stays silent, for callers that
// expect misses.
std::optional<int> PropertyCar::GetIDByName(std::string_view name) const {
  const std::optional<int> index = GetCarIndexByName(name);
  if (!index) m_game.Log("property_car: no car named " + std::string(name));
  return index;
}

std::string_view PropertyCar::GetCarRankIcon(int carClass) {
  const std::string_view* icon = At1(kRankImg, carClass);
  return icon == nullptr ? std::string_view{} : *icon;
}

// An unknown index leaves the previous selection in place. Index and row pointer change together,
// so both describe the same car once one has been selected.
void PropertyCar::SetCurCar(int index) {
  const CarRow* row = Row(index);
  if (row == nullptr) {
    m_game.Log("property_car SetCurCar: no car " + std::to_string(index));
    return;
  }
  m_curCarIndex = index;
  m_curCar = row;
  m_game.Log("SetCurCar " + std::string(row->name));
}

std::optional<CarColumn> PropertyCar::Column(const CarRow& row, std::string_view column,
                                             std::optional<int> level) const {
  std::optional<CarColumn> value = GetCarColumn(row, column);
  if (!value) {
    m_game.Log("property_car: car " + std::string(row.name) + " has no column " + std::string(column));
    return std::nullopt;
  }
  if (!level) return value;
  // A level makes sense only for a list column. Asking for one on a plain number gives a null list
  // and ends in the same log line as a level outside the list.
  const LevelList* list = std::get_if<LevelList>(&*value);
  const double* entry = list == nullptr ? nullptr : At1(*list, *level);
  if (entry == nullptr) {
    m_game.Log("property_car: column " + std::string(column) + " has no level " + std::to_string(*level));
    return std::nullopt;
  }
  return CarColumn{*entry};
}

std::optional<CarColumn> PropertyCar::GetDataByNum(int index, std::string_view column, std::optional<int> level) const {
  const CarRow* row = Row(index);
  if (row == nullptr) {
    m_game.Log("property_car GetDataByNum: no car " + std::to_string(index));
    return std::nullopt;
  }
  // Price set 2 swaps the column name before the lookup, so callers keep asking for "gold" or
  // "cry" and the log names the swapped column. Reads by name skip this step and get the first
  // set.
  if (m_game.channel.m_carprice_Level == 2) {
    if (column == "gold") column = "gold_2";
    if (column == "cry") column = "cry_2";
  }
  return Column(*row, column, level);
}

std::optional<CarColumn> PropertyCar::GetDataByName(std::string_view name, std::string_view column,
                                                    std::optional<int> level) const {
  const CarRow* row = FindCarRow(name);
  if (row == nullptr) {
    m_game.Log("property_car GetDataByName: no car named " + std::string(name));
    return std::nullopt;
  }
  return Column(*row, column, level);
}

std::optional<double> PropertyCar::NumberByNum(int index, std::string_view column, std::optional<int> level) const {
  const std::optional<CarColumn> value = GetDataByNum(index, column, level);
  if (!value) return std::nullopt;
  // A list column read without a level is no single number, so it gives nothing, and without a log
  // line.
  if (const double* number = std::get_if<double>(&*value)) return *number;
  return std::nullopt;
}

double PropertyCar::GetPropertyRatio(double value, const StatBound& bound) {
  // Equal bounds would divide by zero. Reversed bounds work: for acceleration, 7 to 2, a value of
  // 4.5 gives -2.5 / -5 = 0.5, so a smaller figure fills more of the bar.
  if (bound.max == bound.min) return 0;
  return std::clamp((value - bound.min) / (bound.max - bound.min), 0.0, 1.0);
}

int PropertyCar::GetCarColorCount(std::string_view name) const {
  const CarColorRow* row = FindCarColor(name);
  return row == nullptr ? 0 : static_cast<int>(row->colors.size());
}

const CarColorEntry* PropertyCar::GetCarColorData(std::string_view name, int number) const {
  const CarColorRow* row = FindCarColor(name);
  const CarColorEntry* entry = row == nullptr ? nullptr : At1(row->colors, number);
  if (entry == nullptr) {
    m_game.Log("property_car: car " + std::string(name) + " has no colour " + std::to_string(number));
  }
  return entry;
}

std::optional<double> PropertyCar::GetCarColorPrice(std::string_view name, int number) const {
  const CarColorEntry* entry = GetCarColorData(name, number);
  if (entry == nullptr) return std::nullopt;
  // The price level picks one of the colour's prices, and a level outside the list reads the
  // nearest one.
  return Entry(entry->price, m_game.channel.m_priceLevel);
}

int PropertyCar::GetPaintingCount(std::string_view name) const {
  const CarColorRow* row = FindCarColor(name);
  return row == nullptr ? 0 : static_cast<int>(row->painting.size());
}

const CarPainting* PropertyCar::Painting(std::string_view name, int number) const {
  const CarColorRow* row = FindCarColor(name);
  const CarPainting* painting = row == nullptr ? nullptr : At1(row->painting, number);
  if (painting == nullptr) {
    m_game.Log("property_car: car " + std::string(name) + " has no decal " + std::to_string(number));
  }
  return painting;
}

std::optional<std::string_view> PropertyCar::GetPaintingImg(std::string_view name, int number) const {
  const CarPainting* painting = Painting(name, number);
  if (painting == nullptr) return std::nullopt;
  return painting->img;
}

std::optional<double> PropertyCar::GetPaintingPrice(std::string_view name, int number) const {
  const CarPainting* painting = Painting(name, number);
  if (painting == nullptr) return std::nullopt;
  return Entry(painting->price, m_game.channel.m_priceLevel);
}

std::optional<double> PropertyCar::GetShowHeight(std::string_view name) const {
  const CarColorRow* row = FindCarColor(name);
  if (row == nullptr) return std::nullopt;
  return row->height;
}

double PropertyCar::Rate(const CarRow& row, int nos, int speed, int accl, int ctrl) const {
  // Each stat is scaled from its own base and weighted. For example, NOS 24, top speed 300,
  // acceleration 6 and control 20 give 4 + 25 + 15 + 5 + 40 = 89. The acceleration term divides by
  // a negative number, so a lower figure rates higher.
  return 10 * Entry(row.nos, nos) / 60 + 50 * (Entry(row.topSpeed, speed) - 200) / 200 +
         30 * (Entry(row.accelerate, accl) - 10) / (-8) + 10 * (Entry(row.ctrl, ctrl) - 10) / 20 + 40;
}

// Before any selection the index is 1, so this rates car 1 although GetCurCar is still null.
double PropertyCar::GetCarRate() const { return GetCarRate(m_curCarIndex); }

double PropertyCar::GetCarRate(int index) const {
  // Without a record there are no upgrade levels to rate, so the result is 0.
  const CarRecord* record = m_game.record_car.GetRecord(index);
  if (record == nullptr) return 0;
  return GetCarRate(index, *record);
}

double PropertyCar::GetCarRate(int index, const CarRecord& record) const {
  const CarRow* row = Row(index);
  if (row == nullptr) {
    m_game.Log("property_car GetCarRate: no car " + std::to_string(index));
    return 0;
  }
  const double rate = Rate(*row, record.nos, record.speed, record.accl, record.ctrl);
  // Works in tenths: 89.01 becomes 890.1, rounds up to 891 and gives 89.1. An 890.0000000001 left
  // by floating-point error stays 89.0 thanks to the tolerance.
  return std::ceil(rate * 10 - kRateTolerance) / 10;
}

double PropertyCar::GetAICarRate(int index, int aiLevel) const {
  const CarRow* row = Row(index);
  if (row == nullptr) {
    m_game.Log("property_car GetAICarRate: no car " + std::to_string(index));
    return 0;
  }
  // All four stats stay at level 1 and the AI level adds a flat bonus: level 1 adds nothing, level
  // 3 adds 5, and level 0 takes off 2.5.
  return Rate(*row, 1, 1, 1, 1) + (aiLevel - 1) * 2.5;
}

std::pair<int, int> PropertyCar::GenerateDynamicAIType(int playerIndex) const {
  // For player car 5 the range asked for is 2 to 4. For car 1 it is -2 to 0, which the clamp
  // raises to car 1 itself.
  const int aiCar = std::clamp(m_game.util.RandomInt(playerIndex - 3, playerIndex - 1), 1, GetCarCount());
  int aiLevel = m_game.util.RandomInt(3, 5);
  // The level may fall below 1, so callers must accept that. With the player at 110 and an AI car
  // of base 100, level 4 rates 107.5 and the loop stops at level -1, which rates 95, exactly 15
  // behind.
  const double playerRate = GetCarRate(playerIndex);
  // Every step lowers the AI rating by 2.5, so this ends.
  while (playerRate - GetAICarRate(aiCar, aiLevel) < 15) --aiLevel;
  return {aiCar, aiLevel};
}

int PropertyCar::GetAICarLvByRate(std::string_view name, double rating) const {
  const std::optional<int> index = GetIDByName(name);
  if (!index) return 0;
  // With base 100 and a target of 115, the gaps at levels 0 to 3 are 17.5, 15, 12.5 and 10, so the
  // result is 3. Level 6 is the cap even when the gap is still larger.
  int level = 0;
  while (rating - GetAICarRate(*index, level) > 10 && level < 6) ++level;
  return level;
}

void PropertyCar::GenerateCarRecordByRate(std::string_view name, double rating, CarRecord& record,
                                          double margin) const {
  const std::optional<int> index = GetIDByName(name);
  if (!index) return;
  // Whatever levels the caller's record held are overwritten, so the climb starts from the bottom.
  record.nos = record.accl = record.speed = record.ctrl = 1;
  const std::vector<int CarRecord::*> stats{&CarRecord::nos, &CarRecord::speed, &CarRecord::accl, &CarRecord::ctrl};
  const auto allBelowTop = [&] { return record.nos < 5 && record.speed < 5 && record.accl < 5 && record.ctrl < 5; };
  // The rating is taken from the record being built, not from the player's. The loop also ends as
  // soon as one stat reaches 5, which keeps every level in range but can leave the rating short of
  // the target plus margin.
  while (GetCarRate(*index, record) - rating < margin && allBelowTop()) {
    const std::optional<int CarRecord::*> stat = m_game.util.GetRandomMember(stats);
    if (!stat) break;
    // The first star unwraps the optional and the second applies the member pointer, so this
    // raises the field that was drawn.
    ++(record.**stat);
  }
  m_game.Log("GenerateCarRecordByRate " + std::string(name) + " rate " + NumberText(rating) + ": nos " +
             std::to_string(record.nos) + " speed " + std::to_string(record.speed) + " accl " +
             std::to_string(record.accl) + " ctrl " + std::to_string(record.ctrl));
}

std::vector<int> PropertyCar::GetCarIndexesByRank(int carClass) const {
  std::vector<int> indexes;
  for (int i = 1; i <= GetCarCount(); ++i) {
    if (Row(i)->level == carClass) indexes.push_back(i);
  }
  return indexes;
}

std::optional<int> PropertyCar::GetOneCarIndexByRank(int carClass) const {
  m_game.Log("GetOneCarIndexByRank " + std::to_string(carClass));
  // Searching from the end returns the owned car latest in the catalogue, so "best" rests on the
  // catalogue order.
  for (int i = GetCarCount(); i >= 1; --i) {
    if (Row(i)->level == carClass && m_game.record_car.IsGetCar(Row(i)->name)) return i;
  }
  const std::vector<int> cars = GetCarIndexesByRank(carClass);
  if (cars.empty()) return std::nullopt;
  return m_game.util.GetRandomMember(cars);
}

double PropertyCar::GetLifeRatio(int index) const {
  const CarRow* row = Row(index);
  const CarRecord* record = m_game.record_car.GetRecord(index);
  if (row == nullptr || record == nullptr || row->max_life <= 0) return 0;
  // Life is rounded down to a fifth: 70 of 100 gives 3.5, then 3, then 0.6. Any loss from full
  // life therefore drops at least one step.
  return std::clamp(std::floor(record->life / row->max_life * 5) / 5, 0.0, 1.0);
}

double PropertyCar::GetRepairTime(int index) const {
  const CarRow* row = Row(index);
  if (row == nullptr) return 0;
  // At a ratio of 0.6 and a full repair time of 100, the missing 0.4 costs 40 seconds; the
  // tolerance stops floating-point error from making that 41. A car without a record has ratio 0
  // and takes the full time.
  return std::ceil((1 - GetLifeRatio(index)) * row->repairTime - kRateTolerance);
}

double PropertyCar::GetRepairCost(int index) const {
  const CarRow* row = Row(index);
  if (row == nullptr) return 0;
  // Follows the same steps of a fifth as the time, so small damage within one step does not change
  // the cost.
  return std::ceil((1 - GetLifeRatio(index)) * row->repairCost - kRateTolerance);
}

}  // namespace racecore

namespace racecore {

std::array<double, 3> PaintSwatch(const CarPaint& paint) {
  std::array<double, 3> tint{};
  for (std::size_t c = 0; c < 3; ++c) {
    // Channel values of 0.5, 0.4 and 0.2 give 0.35 + 0.196 + 0.0686 = 0.6146. Three full layers
    // would give 1.533, hence the clamp.
    const double mix = paint.layers[0][c] * 0.7 + paint.layers[1][c] * 0.7 * 0.7 + paint.layers[2][c] * 0.7 * 0.7 * 0.7;
    tint[c] = std::clamp(mix, 0.0, 1.0);
  }
  return tint;
}

std::optional<ShownPrice> PropertyCar::GetCarPrice(int index) const {
  const CarRow* row = Row(index);
  if (row == nullptr) {
    m_game.Log("property_car GetCarPrice: no car " + std::to_string(index));
    return std::nullopt;
  }
  // Going through NumberByNum applies the price-set switch; reading the row's fields directly
  // would bypass it.
  const std::optional<double> gold = NumberByNum(index, "gold");
  const std::optional<double> cry = NumberByNum(index, "cry");
  if (!gold || !cry) return std::nullopt;
  ShownPrice price;
  price.gold = m_game.promotion.GetGold(row->name, m_game.vip_info.GetCarGold(*gold));
  price.crystal = m_game.promotion.GetCrystal(row->name, m_game.vip_info.GetCarCrystal(*cry));
  // The list amount decides the currency, not the discounted one, so a factor that brings the
  // price to 0 cannot turn a cash car into a crystal one. With gold 0 and cry 500, the list price
  // is 500 crystals.
  price.cash = *gold > 0;
  price.price = price.cash ? price.gold : price.crystal;
  price.list = price.cash ? *gold : *cry;
  return price;
}

std::optional<ShownPrice> PropertyCar::GetUpgradeStepPrice(int index, int row, int level) const {
  const CarRow* car = Row(index);
  // The level must be checked here because Entry would clamp a wrong one and return a plausible
  // price. The top level is refused, as no step leads up from it.
  if (car == nullptr || row < 0 || row >= static_cast<int>(kUpgradeRows.size()) || level < 1 ||
      level >= MAX_UPGRADE_LEVLE) {
    return std::nullopt;
  }
  const UpgradeRow& property = kUpgradeRows[static_cast<std::size_t>(row)];
  // The current level indexes the list: entry 3 is the price of going from 3 to 4.
  const double gold = Entry(car->*property.gold, level);
  const double crystal = Entry(car->*property.crystal, level);
  ShownPrice price;
  price.gold = m_game.promotion.GetModifyPrice(car->name, m_game.vip_info.GetUpgradeGold(gold));
  price.crystal = m_game.promotion.GetModifyPrice(car->name, m_game.vip_info.GetUpgradeCrystal(crystal));
  price.cash = gold > 0;
  price.price = price.cash ? price.gold : price.crystal;
  price.list = price.cash ? gold : crystal;
  return price;
}

std::optional<ShownPrice> PropertyCar::GetUpgradeAllPrice(int index) const {
  const CarRow* car = Row(index);
  if (car == nullptr) return std::nullopt;
  ShownPrice price;
  // The whole upgrade is sold in crystals only, so cash is turned off and the gold amount stays 0.
  price.cash = false;
  price.list = car->upgrade_all_cry;
  price.crystal = m_game.promotion.GetModifyPrice(car->name, m_game.vip_info.GetUpgradeCrystal(price.list));
  price.price = price.crystal;
  return price;
}

std::optional<double> PropertyCar::GetPaintSlotPrice(std::string_view name, int slot) const {
  const int colors = GetCarColorCount(name);
  if (slot >= 1 && slot <= 7) {
    if (slot > colors) return std::nullopt;
    double base = 0;
    // In this mode one paint price per car replaces the price of each colour, and the price level
    // plays no part.
    if (m_game.channel.m_bIapChina) {
      const CarRow* row = FindCarRow(name);
      if (row == nullptr) return std::nullopt;
      base = row->paintPrice_chn;
    } else {
      const std::optional<double> price = GetCarColorPrice(name, slot);
      if (!price) return std::nullopt;
      base = *price;
    }
    return m_game.promotion.GetColorPrice(name, m_game.vip_info.GetPaintCrystal(base));
  }
  if (slot >= 8 && slot <= CarRecord::kColorCount) {
    // Slot 8 is decal 1. Checking the count first keeps a slot the car lacks from logging an
    // error.
    if (slot - 7 > GetPaintingCount(name)) return std::nullopt;
    const std::optional<double> price = GetPaintingPrice(name, slot - 7);
    if (!price) return std::nullopt;
    return m_game.promotion.GetColorPrice(name, *price);
  }
  return std::nullopt;
}

std::optional<CarPaint> PropertyCar::GetPaintOfSlot(std::string_view name, int slot) const {
  const int colors = GetCarColorCount(name);
  CarPaint paint;
  if (slot <= colors) {
    const CarColorEntry* entry = GetCarColorData(name, slot);
    if (entry == nullptr) return std::nullopt;
    for (std::size_t layer = 0; layer < 3; ++layer) {
      // The nine figures lie in one row, three per layer: layer 1, channel 2 reads entry 5.
      for (std::size_t c = 0; c < 3; ++c) paint.layers[layer][c] = entry->rgb[layer * 3 + c] / 255;
    }
    return paint;
  }
  // Decals follow straight after the colours: with 7 colours, slot 9 shows decal 2.
  const std::optional<std::string_view> image = GetPaintingImg(name, slot - colors);
  if (!image) return std::nullopt;
  paint.decal = true;
  paint.image = *image;
  return paint;
}

}  // namespace racecore
