#include "scripts/player/register.h"

#include <memory>

#include "scripts/player/car.h"

namespace racecore {

void RegisterPlayerBehaviours(EntityBehaviourRegistry& registry, Game& game) {
  registry.Add("car", [&game] { return std::make_unique<Car>(game); });
}

}  // namespace racecore
