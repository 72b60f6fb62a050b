// The track's items and traffic zones in a loaded race: NOS bottles, the
// speed pad and its latch, the road block, gold coins, the switch zones that
// act for the leader only and the blockvehicle zones.

#include <cmath>

#include "entity/items.h"
#include "entity/traffic_zones.h"
#include "race/traffic_support.h"

namespace racecore::race_test {
namespace {

class ItemsTest : public TrafficTest {
 protected:
  // Stops every car and turns traffic generation off, so nothing reaches an item by itself and
  // each test decides who enters by calling the events directly. The golf is then placed as the
  // one known traffic car.
  void SetUp() override {
    Begin(1, 1);
    for (Car* car : LevelOf(s)->m_carList) car->m_object->StopDriving();
    mgr().Switch(false);
    player = PlayerCar(s);
    for (Car* car : LevelOf(s)->m_carList) {
      // Takes the first car in the list that is not the player's as the rival.
      if (car != player && rival == nullptr) rival = car;
    }
    PlaceAhead("golf", 250, 4);
  }
  // The first entity of a type, with its behaviour.
  template <class T>
  T& First(std::string_view type) {
    for (headless::HeadlessEntity* entity : s.world.Entities()) {
      if (entity->TypeName() == type) return *dynamic_cast<T*>(entity->Script());
    }
    // ADD_FAILURE records the failure but does not return. The throw ends the test, since there is
    // no T to refer to.
    ADD_FAILURE() << "no " << type;
    throw std::runtime_error("no entity");
  }
  // Script values carry numbers as doubles, so the entity id is converted.
  static Value Id(const VehicleBody* body) { return static_cast<double>(body->Entity().EntityId()); }
  Value Id(const Car* car) { return Id(car->m_object); }
  Value TrafficId() { return Id(mgr().CarOf("golf")); }

  Car* player = nullptr;
  Car* rival = nullptr;
};

TEST_F(ItemsTest, NosBottlesGiveTheirNosAndComeBackAfterTheirTime) {
  struct Case {
    const char* type;
    const char* taker;  // "player", "ai", "traffic"
    double nosGiven;
    bool gone;
    double backAfter;
  };
  const Case cases[] = {
      {"nos", "player", 12, true, 30},         {"nos", "ai", 0, true, 1.5},
      {"nos", "traffic", 0, false, 0},         {"nos_heavy", "player", 40, true, 30},
      {"nos_tutorial", "player", 0, false, 0},  // a career level: no body at all
  };
  // The cases share bottles: the rival takes the same "nos" the player took before. Each case must
  // therefore run until its bottle is back, or the next one would meet an empty spot.
  for (const Case& c : cases) {
    NosBottle& bottle = First<NosBottle>(c.type);
    const Value id = std::string_view(c.taker) == "player" ? Id(player)
                     : std::string_view(c.taker) == "ai"   ? Id(rival)
                                                           : TrafficId();
    player->m_NosValue = 0;
    player->m_nosIncre = 0;
    bottle.Event_Enter(id, Value{});
    s.RunFrames(1);
    // The sum counts the gift wherever it sits after one frame, in the increment or already in the
    // value.
    EXPECT_NEAR(player->m_nosIncre + player->m_NosValue, c.nosGiven, 1e-9) << c.type << " " << c.taker;
    EXPECT_EQ(bottle.m_bEatenByPlayer || bottle.m_bEatenByAI, c.gone) << c.type << " " << c.taker;
    if (!c.gone) continue;
    headless::HeadlessProp& body = *s.world.Entity(bottle.m_gameobject->Entity().EntityId())->Prop();
    EXPECT_FALSE(body.ContactsOn());
    // Looks 0.1 s before and 0.1 s after the return time: for 30 s the body is off at 29.9 and on
    // at 30.1, for the rival's 1.5 s off at 1.4 and on at 1.6.
    s.RunSeconds(c.backAfter - 0.1);
    EXPECT_FALSE(body.ContactsOn()) << c.type << " " << c.taker;
    s.RunSeconds(0.2);
    EXPECT_TRUE(body.ContactsOn()) << c.type << " " << c.taker;
  }
  // Only the player's two bottles count, 12 + 40 = 52. The one the rival took is left out.
  EXPECT_EQ(info().m_itemTally.nos, 2);
  EXPECT_EQ(info().m_itemTally.nosAmount, 52);
}

TEST_F(ItemsTest, ADisabledBottleAnswersZeroAndTheTutorialBottleLivesInTypeZeroLevels) {
  NosBottle& bottle = First<NosBottle>("nos");
  bottle.bEnable = false;
  EXPECT_EQ(bottle.Event_Enter(Id(player), Value{}), 0);
  EXPECT_FALSE(bottle.m_bEatenByPlayer);
  // The type is set directly, without loading another level, because CheckSwitch reads it when it
  // is called.
  info().m_type = 0;
  EXPECT_TRUE(First<NosBottle>("nos_tutorial").CheckSwitch());
  info().m_type = 3;
  EXPECT_FALSE(First<NosBottle>("nos_tutorial").CheckSwitch());
}

TEST_F(ItemsTest, ThePadBoostsOneCarAtATimeForThreeSeconds) {
  Accelerator& pad = First<Accelerator>("accelerator");
  headless::HeadlessVehicle& first = BodyOf(s, *player);
  headless::HeadlessVehicle& second = Traffic("golf");
  EXPECT_EQ(pad.Event_Enter(Id(player), Value{}), 1);
  EXPECT_DOUBLE_EQ(first.SpeedFactor(1006), 1.3);
  // A second car on the latched pad: no boost, but the pad passes it on.
  EXPECT_EQ(pad.Event_Enter(TrafficId(), Value{}), 1);
  EXPECT_DOUBLE_EQ(second.SpeedFactor(1006), 1);
  // Entries are counted even when they bring no boost.
  EXPECT_EQ(pad.m_iTriggerCount, 2);
  // The first car's leave frees the pad; traffic is boosted too.
  pad.Event_Leave(Id(player), Value{});
  EXPECT_FALSE(pad.m_bEntered);
  s.RunSeconds(1);
  pad.Event_Enter(TrafficId(), Value{});
  EXPECT_DOUBLE_EQ(second.SpeedFactor(1006), 1.3);
  // The player entered 3.05 s ago, so its 3 s are over. The golf was boosted 1 s later and has had
  // only 2.05 s, which shows that each car has its own timer.
  s.RunSeconds(2.05);
  EXPECT_DOUBLE_EQ(first.SpeedFactor(1006), 1);
  EXPECT_DOUBLE_EQ(second.SpeedFactor(1006), 1.3);
  // Two pads in a row: 3 s from the second.
  pad.Event_Leave(TrafficId(), Value{});
  pad.Event_Enter(Id(player), Value{});
  s.RunSeconds(1);
  pad.Event_Leave(Id(player), Value{});
  pad.Event_Enter(Id(player), Value{});
  // Now 3.5 s after the first entry but 2.5 s after the second. The boost still holds, so the
  // first entry's timer must not end it. At 3.1 s after the second it is over.
  s.RunSeconds(2.5);
  EXPECT_DOUBLE_EQ(first.SpeedFactor(1006), 1.3);
  s.RunSeconds(0.6);
  EXPECT_DOUBLE_EQ(first.SpeedFactor(1006), 1);
  // The player's three boosts. The golf's entries are not tallied.
  EXPECT_EQ(info().m_itemTally.pads, 3);
}

TEST_F(ItemsTest, TheBlockSlowsTheFirstCarBrieflyAndIsGone) {
  RoadBlock& block = First<RoadBlock>("block");
  headless::HeadlessVehicle& body = BodyOf(s, *rival);
  EXPECT_EQ(block.Event_Enter(Id(rival), Value{}), 1);
  // The block slows through another key than the pad, 1005 and not 1006, so the two factors are
  // kept apart on one body.
  EXPECT_DOUBLE_EQ(body.SpeedFactor(1005), 0.3);
  s.RunSeconds(0.12);
  EXPECT_DOUBLE_EQ(body.SpeedFactor(1005), 1);
  EXPECT_FALSE(s.world.Entity(block.m_gameobject->Entity().EntityId())->Prop()->ContactsOn());
  EXPECT_TRUE(s.world.GroupMembers("Arrange").size() > 0);
  // The tally stays 0 because the rival hit the block, not the player.
  EXPECT_EQ(info().m_itemTally.blocks, 0);
}

TEST_F(ItemsTest, CoinsGoToPlayerKindCarsAndStayForOthers) {
  GoldCoin& coin = First<GoldCoin>("goldcoin");
  s.engine.ScriptDraws({0.5});  // RandomRange 2.0 -> 2 gold
  // The rival's entry is answered with 1 and counted as a trigger, yet the coin stays in place and
  // nothing is tallied. A return of 1 does not mean that the item was taken.
  EXPECT_EQ(coin.Event_Enter(Id(rival), Value{}), 1);
  EXPECT_EQ(info().m_itemTally.coins, 0);
  EXPECT_TRUE(s.world.Entity(coin.m_gameobject->Entity().EntityId())->Prop()->ContactsOn());
  EXPECT_EQ(coin.Event_Enter(Id(player), Value{}), 1);
  EXPECT_EQ(info().m_itemTally.coins, 1);
  EXPECT_EQ(info().m_itemTally.gold, 2);
  EXPECT_FALSE(s.world.Entity(coin.m_gameobject->Entity().EntityId())->Prop()->ContactsOn());
  // Gold pays nothing.
  EXPECT_EQ(coin.m_iTriggerCount, 2);
}

// Uses the pad to check what the items share: the enable switch, the trigger-once mode and the
// lookup of the car by its id.
TEST_F(ItemsTest, TheTemplatesChecksHoldForEveryItem) {
  Accelerator& pad = First<Accelerator>("accelerator");
  pad.Enable(false);
  EXPECT_EQ(pad.Event_Enter(Id(player), Value{}), 0);
  pad.Enable(true);
  pad.SetTriggerOnce(true);
  EXPECT_EQ(pad.Event_Enter(Id(player), Value{}), 1);
  // After one entry in trigger-once mode both leave and enter answer 0, also for another car.
  // Calling SetTriggerOnce(true) again arms the item for one more entry.
  EXPECT_EQ(pad.Event_Leave(Id(player), Value{}), 0);
  EXPECT_EQ(pad.Event_Enter(TrafficId(), Value{}), 0);
  pad.SetTriggerOnce(true);
  EXPECT_EQ(pad.Event_Enter(TrafficId(), Value{}), 1);
  // An id without a car behaviour: one line, nothing done.
  const std::size_t mark = Mark();
  // Trigger-once is used up at this point and would answer 0 by itself. Turning it off makes sure
  // that the 0 below comes from the unknown id.
  pad.SetTriggerOnce(false);
  EXPECT_EQ(pad.Event_Enter(Value{9999.0}, Value{}), 0);
  EXPECT_EQ(LogsSince(s, mark).size(), 1u);
}

TEST_F(ItemsTest, SwitchZonesActForTheLeaderOnlyWithALatch) {
  BlockCarSwitch& off = First<BlockCarSwitch>("block_car_off");
  BlockCarSwitch& on = First<BlockCarSwitch>("block_car_on");
  headless::HeadlessVehicle& lead = BodyOf(s, *player);
  headless::HeadlessVehicle& second = BodyOf(s, *rival);
  // The ranks are forced, so the leader is known without any racing.
  lead.ForceLiveRank(1);
  second.ForceLiveRank(2);
  // SetUp turned generation off, so it has to be on before the "off" zone can show an effect.
  mgr().Switch(true);
  off.Event_Enter(TrafficId(), Value{});
  off.Event_Enter(Id(rival), Value{});
  EXPECT_TRUE(mgr().m_bAutoGenerate);
  off.Event_Enter(Id(player), Value{});
  EXPECT_FALSE(mgr().m_bAutoGenerate);
  EXPECT_TRUE(off.m_bPlayerInside);
  // Overtaken inside: the new leader's leave unlatches.
  lead.ForceLiveRank(2);
  second.ForceLiveRank(1);
  off.Event_Leave(Id(player), Value{});
  // The car that set the latch is now second, so its leave is ignored. The latch belongs to
  // whoever leads, not to the car that entered.
  EXPECT_TRUE(off.m_bPlayerInside);
  off.Event_Leave(Id(rival), Value{});
  EXPECT_FALSE(off.m_bPlayerInside);
  on.Event_Enter(Id(player), Value{});
  // The player is second by now and cannot switch traffic back on. The rival, now first, does it
  // with the next entry.
  EXPECT_FALSE(mgr().m_bAutoGenerate);
  on.Event_Enter(Id(rival), Value{});
  EXPECT_TRUE(mgr().m_bAutoGenerate);
}

TEST_F(ItemsTest, ABlockVehicleZonePassesEveryCarOnEvenWhileDisabled) {
  BlockVehicle& zone = First<BlockVehicle>("blockvehicle");
  zone.Enable(false);
  const std::size_t before = mgr().TotalOnRoad();
  // Both events answer 0 while the zone is disabled, and the entry is not counted: the trigger
  // count below is 1, from the player's entry alone.
  EXPECT_EQ(zone.Event_Enter(TrafficId(), Value{}), 0);
  EXPECT_EQ(zone.Event_Leave(TrafficId(), Value{}), 0);
  zone.Enable(true);
  EXPECT_EQ(zone.Event_Enter(Id(player), Value{}), 1);
  EXPECT_EQ(zone.m_iTriggerCount, 1);
  // None of the calls may add or remove a traffic car, with the zone disabled or enabled.
  EXPECT_EQ(static_cast<std::size_t>(mgr().TotalOnRoad()), before);
}

}  // namespace
}  // namespace racecore::race_test
