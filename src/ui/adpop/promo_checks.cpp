/*
 * Stands between the promotion service and the dialogs: counts are clamped, rewards are filtered,
 * and what is refused or changed is logged.
 */
#include "ui/adpop/promo_checks.h"

#include <algorithm>
#include <cmath>

#include "scripts/game.h"

namespace racecore::promo {

int CountGames(Game& game) {
  const int count = game.bridge.CrossPromo().CountPromotedGames();
  if (count >= 0 && count <= kMaxPromotedGames) return count;
  game.Log("cross-promotion: a count of " + std::to_string(count) + " games is kept to 0.." +
           std::to_string(kMaxPromotedGames));
  // A count of -1 becomes 0 and 250 becomes 100, so loops over the result stay bounded.
  return std::clamp(count, 0, kMaxPromotedGames);
}

std::string GameKey(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }

std::optional<InstallReward> CheckedReward(Game& game, int index) {
  CrossPromoService& service = game.bridge.CrossPromo();
  InstallReward reward{service.GetPromoRewardKind(index), service.GetPromoRewardAmount(index)};
  // The kind only chooses between the two payments; it never names a command.
  if ((reward.kind != "crystal" && reward.kind != "gold") || !std::isfinite(reward.amount) || reward.amount < 0) {
    game.Log("cross-promotion: the install reward of game " + std::to_string(index) +
             " is no crystal or gold amount of 0 or more, nothing paid");
    return std::nullopt;
  }
  return reward;
}

}  // namespace racecore::promo
