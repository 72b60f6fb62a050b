#include "entity/register.h"

#include <memory>

#include "entity/level.h"
#include "entity/startpoint.h"

namespace racecore {

void RegisterEntityBehaviours(EntityBehaviourRegistry& registry, Game& game) {
  registry.Add("level", [&game] { return std::make_unique<Level>(game); });
  registry.Add("startpoint", [&game] { return std::make_unique<StartPoint>(game); });
}

}  // namespace racecore
