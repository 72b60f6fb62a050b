#pragma once
// What the cross-promotion service answers, checked where it arrives: the
// count of promoted games kept to 0..100, an install reward only of kind
// "crystal" or "gold" with a finite amount of at least 0, resource keys made
// only from an index that the count allows.

#include <optional>
#include <string>
#include <string_view>

namespace racecore {

class Game;

namespace promo {

inline constexpr int kMaxPromotedGames = 100;

// The number of promoted games, 0 to 100; a count outside is kept to that
// range with one line.
int CountGames(Game& game);

// Whether index is a game of a list of `count` games.
inline bool IsGameIndex(double index, int count) {
  return index >= 0 && index < count && index == static_cast<double>(static_cast<int>(index));
}

// A game's key ("_game_icon_" and 2 give "_game_icon_2").
std::string GameKey(std::string_view prefix, int index);

struct InstallReward {
  std::string kind;  // "crystal" or "gold"
  double amount = 0;
};
// The install reward of game i as the service gives it, or nothing (one
// line) when its kind or amount is not one the wallet pays.
std::optional<InstallReward> CheckedReward(Game& game, int index);

}  // namespace promo
}  // namespace racecore
