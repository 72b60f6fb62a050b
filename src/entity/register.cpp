#include "entity/register.h"

#include <memory>

#include "entity/checkin_box.h"
#include "entity/level.h"
#include "entity/round.h"
#include "entity/startpoint.h"
#include "entity/zones.h"

namespace racecore {

void RegisterEntityBehaviours(EntityBehaviourRegistry& registry, Game& game) {
  registry.Add("level", [&game] { return std::make_unique<Level>(game); });
  registry.Add("startpoint", [&game] { return std::make_unique<StartPoint>(game); });
  registry.Add("round", [&game] { return std::make_unique<Round>(game); });
  registry.Add("AICheckInBox", [&game] { return std::make_unique<AICheckInBox>(game); });
  registry.Add("fly_air", [&game] { return std::make_unique<FlyAir>(game); });
  registry.Add("fly_detect", [&game] { return std::make_unique<FlyDetect>(game); });
  registry.Add("fly_over", [&game] { return std::make_unique<FlyOver>(game); });
  registry.Add("turn_detect", [&game] { return std::make_unique<TurnDetect>(game); });
  registry.Add("camera_ent", [&game] { return std::make_unique<CameraEnt>(game); });
}

}  // namespace racecore
