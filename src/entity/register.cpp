/*
 * Fills the registry with one factory per entity name, so that a behaviour is built when a placed
 * entity of that name needs it. Each factory makes a new object and gives the caller sole
 * ownership through a unique_ptr. The names are lookup keys and must match the track data exactly,
 * including case, as in "AICheckInBox".
 */
#include "entity/register.h"

#include <memory>

#include "entity/checkin_box.h"
#include "entity/guide_register.h"
#include "entity/items.h"
#include "entity/level.h"
#include "entity/level_line.h"
#include "entity/round.h"
#include "entity/startpoint.h"
#include "entity/traffic_zones.h"
#include "entity/tutorial_beginner.h"
#include "entity/zones.h"

namespace racecore {

void RegisterEntityBehaviours(EntityBehaviourRegistry& registry, Game& game) {
  // The lambdas hold the game by reference, as do those below, so the game must outlive the
  // registry's use of them.
  registry.Add("level", [&game] { return std::make_unique<Level>(game); });
  registry.Add("startpoint", [&game] { return std::make_unique<StartPoint>(game); });
  registry.Add("round", [&game] { return std::make_unique<Round>(game); });
  registry.Add("AICheckInBox", [&game] { return std::make_unique<AICheckInBox>(game); });
  registry.Add("fly_air", [&game] { return std::make_unique<FlyAir>(game); });
  registry.Add("fly_detect", [&game] { return std::make_unique<FlyDetect>(game); });
  registry.Add("fly_over", [&game] { return std::make_unique<FlyOver>(game); });
  registry.Add("turn_detect", [&game] { return std::make_unique<TurnDetect>(game); });
  registry.Add("camera_ent", [&game] { return std::make_unique<CameraEnt>(game); });
  registry.Add("level_line", [&game] { return std::make_unique<LevelLine>(game); });
  // One class serves both switches; the flag, false for off and true for on, is what tells them
  // apart.
  registry.Add("block_car_off", [&game] { return std::make_unique<BlockCarSwitch>(game, false); });
  registry.Add("block_car_on", [&game] { return std::make_unique<BlockCarSwitch>(game, true); });
  // Both names build the same behaviour with the same arguments, so a change to BlockVehicle
  // affects both.
  registry.Add("blockvehicle", [&game] { return std::make_unique<BlockVehicle>(game); });
  registry.Add("blockvehicle_w", [&game] { return std::make_unique<BlockVehicle>(game); });
  // The three bottles share one class and differ in the kind passed to the constructor.
  registry.Add("nos", [&game] { return std::make_unique<NosBottle>(game, NosBottle::kNos); });
  registry.Add("nos_heavy", [&game] { return std::make_unique<NosBottle>(game, NosBottle::kNosHeavy); });
  registry.Add("nos_tutorial", [&game] { return std::make_unique<NosBottle>(game, NosBottle::kNosTutorial); });
  registry.Add("accelerator", [&game] { return std::make_unique<Accelerator>(game); });
  registry.Add("block", [&game] { return std::make_unique<RoadBlock>(game); });
  registry.Add("goldcoin", [&game] { return std::make_unique<GoldCoin>(game); });
  // Guide and race tutorial nodes go into the same registry through their own functions, so their
  // names share one set with those above.
  RegisterGuideNodes(registry, game);
  RegisterRaceTutorialNodes(registry, game);
}

}  // namespace racecore
