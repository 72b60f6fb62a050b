// The 28 achievements in display order, with their tiers as goal, gold and
// crystals; and how a refresh reads their progress.

#include "scripts/achv_data.h"

#include "scripts/game.h"

namespace racecore {

namespace {

using S = AchvSource;

// The type and city stay empty because a counter is measured by its source alone.
constexpr AchvKind Counter(std::string_view name, S source, AchvTier t1, AchvTier t2, AchvTier t3) {
  return {name, source, 0, {}, {t1, t2, t3}, 3};
}

// Fills one tier with goal 1 and no gold, and tierCount 1 marks the rest as unused. The number
// after the source is the crystal reward, the next one the type: achv_up_to_elite pays 5 crystals
// for type 2.
constexpr AchvKind Condition(std::string_view name, S source, double crystal, int type = 0,
                             std::string_view city = {}) {
  return {name, source, type, city, {AchvTier{1, 0, crystal}}, 1};
}

// Row order is what AchvOrder hands out, so moving a row moves the achievement. Names are the keys
// by which records find their row in Refesh; renaming one leaves existing records under the old
// name without a match.
constexpr std::array<AchvKind, 28> kKinds{{
    Counter("achv_buy_car", S::OwnedCars, {2, 0, 2}, {8, 0, 10}, {18, 0, 40}),
    Condition("achv_up_to_elite", S::ClassOpen, 5, 2),
    Condition("achv_up_to_pro", S::ClassOpen, 10, 3),
    Condition("achv_up_to_region", S::ClassOpen, 15, 4),
    Condition("achv_up_to_world", S::ClassOpen, 25, 5),
    Counter("achv_races_complete", S::WonLevels, {10, 0, 2}, {40, 0, 10}, {100, 0, 20}),
    Counter("achv_races_3stars", S::FullStarLevels, {5, 0, 2}, {20, 0, 10}, {100, 0, 20}),
    Counter("achv_stars", S::Stars, {20, 0, 2}, {100, 0, 10}, {240, 0, 20}),
    Condition("achv_all_complete", S::AllWon, 20),
    Counter("achv_upgrades", S::Upgrades, {5, 0, 2}, {50, 0, 4}, {150, 0, 8}),
    Counter("achv_max_level_cars", S::TopCars, {1, 0, 2}, {5, 0, 10}, {15, 0, 40}),
    Counter("achv_repaints", S::Repaints, {5, 0, 2}, {10, 0, 10}, {50, 0, 20}),
    Condition("achv_amature_3stars", S::ClassFullStar, 10, 1),
    Condition("achv_elite_3stars", S::ClassFullStar, 20, 2),
    Condition("achv_pro_3stars", S::ClassFullStar, 30, 3),
    Condition("achv_region_3stars", S::ClassFullStar, 40, 4),
    Condition("achv_world_3stars", S::ClassFullStar, 50, 5),
    Condition("achv_all_maxstars", S::AllFullStar, 100),
    Condition("achv_unlock_london", S::CityOpen, 2, 0, "london"),
    Condition("achv_unlock_chicago", S::CityOpen, 2, 0, "chicago"),
    Condition("achv_unlock_tokyo", S::CityOpen, 2, 0, "tokyo"),
    Condition("achv_unlock_hawaii", S::CityOpen, 2, 0, "hawaii"),
    Condition("achv_unlock_cairo", S::CityOpen, 2, 0, "cairo"),
    Condition("achv_unlock_aomen", S::CityOpen, 4, 0, "aomen"),
    Condition("achv_unlock_bali", S::CityOpen, 4, 0, "bali"),
    Condition("achv_unlock_chengdu", S::CityOpen, 4, 0, "chengdu"),
    Condition("achv_unlock_arizona", S::CityOpen, 6, 0, "arizona"),
    Counter("achv_helmet", S::Helmets, {2, 0, 4}, {20, 0, 8}, {120, 0, 40}),
}};

// Derived from the table at compile time, so the two cannot drift apart.
constexpr std::array<std::string_view, kKinds.size()> kOrder = [] {
  std::array<std::string_view, kKinds.size()> order{};
  for (std::size_t i = 0; i < kKinds.size(); ++i) order[i] = kKinds[i].name;
  return order;
}();

// Counters have three tiers with rising goals, conditions one tier of goal 1;
// every tier pays; keys are unique.
constexpr bool KindsAreSound() {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    const AchvKind& kind = kKinds[i];
    if (kind.name.empty() || kind.tierCount != (kind.IsCounter() ? 3u : 1u)) return false;
    for (std::size_t t = 0; t < kind.tierCount; ++t) {
      const AchvTier& tier = kind.tiers[t];
      // Zero gold is allowed as long as crystals make up for it, as in {2, 0, 2}.
      if (tier.goal <= 0 || tier.gold < 0 || tier.crystal < 0 || tier.gold + tier.crystal <= 0) return false;
      // Goals must strictly rise, since Refesh takes the last goal reached as the level.
      if (t > 0 && tier.goal <= kind.tiers[t - 1].goal) return false;
    }
    if (!kind.IsCounter() && kind.tiers[0].goal != 1) return false;
    // Only these two sources pass the type on to the level records, so only they need it in range.
    if ((kind.source == S::ClassOpen || kind.source == S::ClassFullStar) && (kind.type < 1 || kind.type > 5)) {
      return false;
    }
    if (kind.source == S::CityOpen && kind.city.empty()) return false;
    // Compares with earlier rows only, which still meets every pair once. Find would never reach a
    // second row of the same name.
    for (std::size_t j = 0; j < i; ++j) {
      if (kKinds[j].name == kind.name) return false;
    }
  }
  return true;
}
// A bad row stops the build, so the run-time code does not check the table again.
static_assert(KindsAreSound());

}  // namespace

// Both spans view constants that last for the whole program, so callers may keep them.
std::span<const AchvKind> AchvKinds() { return kKinds; }
std::span<const std::string_view> AchvOrder() { return kOrder; }

// The pointer leads into the constant table and stays valid; an unknown name gives null.
const AchvKind* AchvData::Find(std::string_view name) const {
  for (const AchvKind& kind : kKinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

std::optional<AchvTier> AchvData::GetAchvData(std::string_view name, int level) const {
  const AchvKind* kind = Find(name);
  // An unknown name and a level without a tier both end as null here, and share one log line and
  // an empty answer.
  const AchvTier* tier = kind == nullptr ? nullptr : At1(kind->Tiers(), level);
  if (tier == nullptr) {
    m_game.Log("GetAchvData: no tier " + std::to_string(level) + " of " + std::string(name));
    return std::nullopt;
  }
  return *tier;
}

// Reads the current total afresh from the game's records, so nothing is counted here. A
// condition's source falls to the default and gives 0.
double AchvData::Progress(const AchvKind& kind) const {
  const RecordCar& cars = m_game.record_car;
  const RecordLevel& levels = m_game.record_level;
  switch (kind.source) {
    case S::OwnedCars:
      return cars.GetOwnerCarCount();
    case S::WonLevels:
      return levels.LevelFinishCount();
    case S::FullStarLevels:
      return levels.LevelFullStarCount();
    case S::Stars:
      return m_game.currency.GetStar();
    case S::Upgrades:
      return cars.GetUpgradeCount();
    case S::TopCars:
      return cars.GetUpgradeTopCount();
    case S::Repaints:
      return m_game.record_racer.m_paint;
    case S::Helmets:
      return levels.GetTotalHelmet();
    default:
      return 0;
  }
}

// The yes-or-no counterpart of Progress; a counter's source answers false.
bool AchvData::Holds(const AchvKind& kind) const {
  const RecordLevel& levels = m_game.record_level;
  switch (kind.source) {
    case S::ClassOpen:
      // A class counts as open once its level 1 is unlocked.
      return levels.IsLevelUnlock(kind.type, 1);
    case S::AllWon:
      return levels.IsLevelFinishAll();
    case S::ClassFullStar:
      return levels.IsLevelFullStarType(kind.type);
    case S::AllFullStar:
      return levels.IsLevelFullStarAll();
    case S::CityOpen:
      return levels.IsCityUnlock(kind.city);
    default:
      return false;
  }
}

// Brings a record up to date and answers whether its level rose. The level is the number of tiers
// reached, 0 for none. Rewards are not paid here.
bool AchvData::Refesh(AchvRecord& record) const {
  const AchvKind* kind = Find(record.name);
  if (kind == nullptr) {
    m_game.Log("Refesh: no achievement " + record.name);
    return false;
  }
  const int tierCount = static_cast<int>(kind->tierCount);
  // With the last tier reached the record is left alone, so a counter's state stops following the
  // total.
  if (record.level >= tierCount) return false;
  if (!kind->IsCounter()) {
    // A condition not yet met leaves the record untouched. Once met, its level of 1 makes later
    // refreshes stop above, so it stays achieved even if the condition ceases to hold.
    if (!Holds(*kind)) return false;
    record.state = 1;
    record.level = 1;
    return true;
  }
  // The state is updated even when no tier is reached and the answer is false.
  record.state = Progress(*kind);
  bool changed = false;
  // Starts above the level already held, so a falling total never lowers it. One refresh can pass
  // several tiers: achv_buy_car at level 0 with 9 cars meets goals 2 and 8 but not 18, and ends at
  // level 2.
  for (int t = record.level + 1; t <= tierCount; ++t) {
    if (record.state >= kind->tiers[static_cast<std::size_t>(t - 1)].goal) {
      record.level = t;
      changed = true;
    }
  }
  return changed;
}

}  // namespace racecore
