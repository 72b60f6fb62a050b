/*
 * Maps two entity names to factories that capture the game by reference, so it must outlive every
 * call to them.
 */
#include "scripts/player/register.h"

#include <memory>

#include "scripts/player/block_car.h"
#include "scripts/player/car.h"

namespace racecore {

void RegisterPlayerBehaviours(EntityBehaviourRegistry& registry, Game& game) {
  registry.Add("car", [&game] { return std::make_unique<Car>(game); });
  registry.Add("block_car", [&game] { return std::make_unique<BlockCar>(game); });
}

}  // namespace racecore
