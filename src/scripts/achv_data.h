#pragma once
// The game's achievements, each with one or three tiers of goal and reward,
// and the rule that reads an achievement's progress from the game state.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace racecore {

class Game;

// One tier: the progress it needs and what it pays.
struct AchvTier {
  double goal = 0;
  double gold = 0;
  double crystal = 0;
};

// Where an achievement's progress comes from. Counters (three tiers) read a
// number; conditions (one tier) test a state.
enum class AchvSource {
  // Counters.
  OwnedCars,       // cars owned
  WonLevels,       // won career levels
  FullStarLevels,  // won career levels with 3 stars
  Stars,           // the wallet's stars
  Upgrades,        // upgrade steps over all cars
  TopCars,         // cars with every property at the top level
  Repaints,        // repaints
  Helmets,         // gold helmets over all career levels
  // Conditions.
  ClassOpen,      // level 1 of career class `type` is open
  AllWon,         // every career level won
  ClassFullStar,  // every level of career class `type` has 3 stars
  AllFullStar,    // every career level has 3 stars
  CityOpen,       // the city `city` is unlocked
};

// One achievement (an entry of achv_data).
struct AchvKind {
  static constexpr std::size_t kMaxTiers = 3;

  std::string_view name;  // also the text key of its description
  AchvSource source;
  int type = 0;
  std::string_view city;
  std::array<AchvTier, kMaxTiers> tiers{};
  std::size_t tierCount = 1;

  constexpr std::span<const AchvTier> Tiers() const { return {tiers.data(), tierCount}; }
  constexpr bool IsCounter() const { return source < AchvSource::ClassOpen; }
};

// The player's progress on one achievement.
struct AchvRecord {
  std::string name;
  // Tiers reached, 0 to the achievement's tier count.
  int level = 0;
  // The progress value of the refresh that last changed it; 1 once a
  // condition holds.
  double state = 0;
  // Tiers paid, 0 to `level`.
  int reward = 0;
};

// The achievements in achv_order: position i (from 1) is entry i - 1.
std::span<const AchvKind> AchvKinds();
// Their keys in the same order.
std::span<const std::string_view> AchvOrder();

class AchvData {
 public:
  explicit AchvData(Game& game) : m_game(game) {}

  // The achievement of a key, or null.
  const AchvKind* Find(std::string_view name) const;
  // Tier `level` (from 1) of an achievement; nothing for an unknown key or tier.
  std::optional<AchvTier> GetAchvData(std::string_view name, int level) const;

  // Reads the record's progress from the game state and raises its level to
  // the highest tier reached. Answers true when the level rose. A record
  // with every tier is left alone; the level never falls and the paid tiers
  // are never touched.
  bool Refesh(AchvRecord& record) const;

 private:
  double Progress(const AchvKind& kind) const;
  bool Holds(const AchvKind& kind) const;

  Game& m_game;
};

}  // namespace racecore
