#pragma once
// Helpers of the traffic tests: a race begun on a level, the traffic manager,
// and cars placed by hand at a track distance ahead of the leader.

#include <string>
#include <string_view>

#include "race/race_support.h"
#include "scripts/block_car_mgr.h"
#include "scripts/game.h"
#include "scripts/player/block_car.h"

namespace racecore::race_test {

class TrafficTest : public RaceTest {
 protected:
  BlockCarMgr& mgr() { return s.game.block_car_mgr; }
  // A race of a level begun through the level graph, the tutorial done.
  void Begin(int type, int index) {
    TutorialDone(true);
    ASSERT_TRUE(RunToRaceBegin(s, type, index));
  }
  // The leading car's body.
  headless::HeadlessVehicle& Leader() {
    Car* car = LevelOf(s)->GetFistPlacePlayer();
    return BodyOf(s, *car);
  }
  // Places a car of a type `ahead` metres in front of the leader at a lane
  // offset, driving with the race or towards it, as a spawn attempt would.
  void PlaceAhead(std::string_view type, double ahead, double offset, bool withRace = true, bool server = true) {
    mgr().m_fistCar = LevelOf(s)->GetFistPlacePlayer();
    mgr().m_offset = offset;
    mgr().m_bPositive = withRace;
    mgr().m_carPos = Leader().TrackPointAhead(ahead, offset);
    mgr().m_carDir = Leader().TrackHeadingAhead(ahead);
    mgr().CreateCar(type, server);
  }
  headless::HeadlessVehicle& Traffic(std::string_view name) {
    VehicleBody* body = mgr().CarOf(name);
    EXPECT_NE(body, nullptr) << name;
    return *s.Body(body->Entity().EntityId());
  }
  BlockCar& TrafficCar(std::string_view name) { return *mgr().BehaviourOf(name); }
};

}  // namespace racecore::race_test
