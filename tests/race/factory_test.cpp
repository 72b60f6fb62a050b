// The car factory's choices: the stronger AI car a much better player car
// meets in slots 1 and 2, the level's given car, the test-drive car, the
// rivals of an event race and the cars of a LAN room's seats, with the
// values from other devices kept to their ranges.

#include <cmath>
#include <limits>

#include "entity/startpoint.h"
#include "race/race_support.h"
#include "scripts/game.h"

namespace racecore::race_test {
namespace {

using FactoryTest = RaceTest;

// Sets the saved upgrade levels of a car.
void SetLevels(Game& game, int index, int nos, int speed, int accl, int ctrl) {
  // The record is changed in place and the pointer isn't checked, so the index must name a car
  // that has a record.
  CarRecord& record = *game.record_car.GetRecord(index);
  record.nos = nos;
  record.speed = speed;
  record.accl = accl;
  record.ctrl = ctrl;
}

struct GapCase {
  const char* what;
  int ctrl;  // the player's control level on audi_tt: 2 rates 79.9, 3 rates 80.0
  bool replaced;
};

// A gap of 6.025 is above 6 and still keeps the row's car, so a plain comparison of the raw gap
// with 6 would fail the first case. Only the gap of 6.125 brings the stronger car.
TEST(DynamicAI, SlotOneKeepsItsCarAtAGapOfSixAndMeetsAStrongerOneAtSixPointOne) {
  // Slot 1 of level 1-1 is audi_tt at AI level 1, rated 73.875: 6.0 (6.025)
  // and 6.1 (6.125) below the player's two ratings.
  const GapCase cases[] = {{"gap 6.0", 2, false}, {"gap 6.1", 3, true}};
  for (const GapCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new session, so saved levels and spawned cars don't carry over.
    Session s;
    s.Boot();
    SetLevels(s.game, 1, 1, 3, 5, c.ctrl);
    // Guards the premise. If the car table changes, the gaps move away from the edge, and the test
    // stops here instead of passing or failing for the wrong reason.
    ASSERT_NEAR(s.game.property_car.GetCarRate(1) - s.game.property_car.GetAICarRate(1, 1), c.replaced ? 6.125 : 6.025,
                1e-9);
    ASSERT_TRUE(LoadLevel(s, 1, 1));
    // Fires a single start point instead of the level's Init, so just the car of slot 1 is built.
    s.FireInput(2, "CreateAI", 1.0);
    const std::vector<Car*> ai = GroupCars(s, "AI");
    ASSERT_EQ(ai.size(), 1u);
    // The dynamic AI drives the player's own car here, at a level that leaves the player 15 ahead.
    EXPECT_EQ(ai[0]->m_typeNum, 1);
    // Both cases give car type 1, so only the level tells them apart: 1 is the row's own level, -3
    // belongs to the replacement.
    EXPECT_EQ(ai[0]->m_aiLv, c.replaced ? -3 : 1);
  }
}

struct DrawCase {
  double draw;
  bool replaced;
};

// The two draws sit on either side of the limit: 0.49 replaces the car, while exactly 0.5 keeps
// the row's car 2 at level 1.
TEST(DynamicAI, SlotTwoMeetsAStrongerCarOnlyOnADrawBelowOneHalf) {
  for (const DrawCase& c : {DrawCase{0.49, true}, DrawCase{0.5, false}}) {
    SCOPED_TRACE(c.draw);
    Session s;
    s.Boot();
    s.game.property_car.SetCurCar(22);
    ASSERT_TRUE(LoadLevel(s, 1, 1));
    // Scripted after the load, so that a draw made while loading can't use it up before the car is
    // created.
    s.engine.ScriptDraws({c.draw});
    s.FireInput(3, "CreateAI", 2.0);
    const std::vector<Car*> ai = GroupCars(s, "AI");
    ASSERT_EQ(ai.size(), 1u);
    if (c.replaced) {
      // The replacement is checked as a range, 19 to 21, because the test doesn't fix which of
      // these cars is chosen.
      EXPECT_GE(ai[0]->m_typeNum, 19);
      EXPECT_LE(ai[0]->m_typeNum, 21);
    } else {
      EXPECT_EQ(ai[0]->m_typeNum, 2);
      EXPECT_EQ(ai[0]->m_aiLv, 1);
    }
  }
}

TEST_F(FactoryTest, SlotsThreeToFiveKeepTheRowsCarsWhateverThePlayerDrives) {
  s.game.property_car.SetCurCar(22);
  ASSERT_TRUE(LoadLevel(s, 1, 1));
  s.FireInput("ent_level", "Init");
  const std::vector<Car*> ai = GroupCars(s, "AI");
  ASSERT_EQ(ai.size(), 5u);
  // Slot 1 being replaced proves that the player's car is strong enough to trigger the rule. Slot
  // 2 is left unchecked because it depends on a random draw, so the loop starts at index 2, which
  // is slot 3.
  EXPECT_GE(ai[0]->m_typeNum, 19);
  for (std::size_t k = 2; k < 5; ++k) {
    EXPECT_EQ(ai[k]->m_typeNum, info().GetCurLevel()->m_aiTypeList_[k]) << "slot " << k + 1;
  }
}

// The player drives the same car 22 that gets slot 1 replaced in the test above. Here slot 1 still
// has car 3, so the level's given car takes precedence over the stronger one.
TEST_F(FactoryTest, ALevelWithAGivenCarMakesAllFiveAIsThatCarAtTheirLevels) {
  s.game.property_car.SetCurCar(22);
  ASSERT_TRUE(LoadLevel(s, 1, 6));
  ASSERT_EQ(info().GetCurLevel()->m_specificCar, 3);
  s.FireInput("ent_level", "Init");
  const std::vector<Car*> ai = GroupCars(s, "AI");
  ASSERT_EQ(ai.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(ai[k]->m_typeNum, 3) << "slot " << k + 1;
    EXPECT_EQ(ai[k]->m_aiLv, info().GetCurLevel()->m_aiLevel_[k]) << "slot " << k + 1;
  }
}

TEST_F(FactoryTest, ATestDriveDrivesTheRowsCarAtThePlayersLevelsAgainstTheRowsAI) {
  s.game.property_car.SetCurCar(22);
  // Car 5 gets four different levels, so mixing up two of them changes the result. The current car
  // is 22, which the test drive must ignore in favour of the row's car 5.
  SetLevels(s.game, 5, 2, 4, 3, 5);
  ASSERT_TRUE(LoadLevel(s, 0, 1));
  ASSERT_EQ(info().GetCurLevel()->m_testDrive, 5);
  s.FireInput("ent_level", "Init");
  Car* player = PlayerCar(s);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->m_typeNum, 5);
  EXPECT_EQ(player->m_name, "audi");
  const CarRow& row = *s.game.property_car.Row(5);
  EXPECT_DOUBLE_EQ(*player->Tuned("WHEEL_MAX_ANGULAR"), (row.TOP_SPEED + row.top_speed_incre * 3) / 0.3 / 3.6);
  const std::vector<Car*> ai = GroupCars(s, "AI");
  ASSERT_EQ(ai.size(), 1u);
  // Car 22 as the current car would bring a stronger rival in a normal race. A test drive keeps
  // the row's first AI car and level.
  EXPECT_EQ(ai[0]->m_typeNum, info().GetCurLevel()->m_aiTypeList_[0]);
  EXPECT_EQ(ai[0]->m_aiLv, info().GetCurLevel()->m_aiLevel_[0]);
}

// An event in London with robot rivals, selected and loaded.
class EventRaceTest : public RaceTest {
 protected:
  // The event has to be added before its rivals are fetched under the same key.
  EventRaceTest() {
    s.game.events_manager.AddEvent("cup_7", LondonRobotEvent());
    s.game.events_manager.GetRivals("cup_7");
  }
  // Returns the live list, so a test can alter a rival before the level is loaded and see the
  // change on the grid.
  std::vector<EventRival>& Rivals() { return s.game.events_manager.PlayerList["cup_7"]; }
};

TEST_F(EventRaceTest, TheRivalsRaceWithTheirCarsLevelsAndNamesAndThePlayerTakesTheSlotOfValueZero) {
  ASSERT_TRUE(LoadLevel(s, -1, 1));
  s.FireInput("ent_level", "Init");
  const Level& level = *LevelOf(s);
  ASSERT_EQ(level.m_playerStartPos.size(), 6u);
  ASSERT_NE(PlayerCar(s), nullptr);
  const std::vector<Car*> ai = GroupCars(s, "AI");
  ASSERT_EQ(ai.size(), 5u);
  for (const Car* car : ai) {
    SCOPED_TRACE("rival " + std::to_string(car->m_posId));
    // Slot positions count from 1 and the rival list from 0, so the car at position 3 is compared
    // with rival 2.
    const EventRival& rival = Rivals()[static_cast<std::size_t>(car->m_posId - 1)];
    EXPECT_EQ(car->m_name, ValueText(rival.fields.at("car_type")));
    EXPECT_EQ(car->m_playerName, ValueText(rival.fields.at("user_name")));
    EXPECT_EQ(car->m_speedLv, rival.record.speed);
    EXPECT_EQ(car->m_acclLv, rival.record.accl);
    EXPECT_EQ(car->m_nosLv, rival.record.nos);
    EXPECT_EQ(car->m_ctrlLv, rival.record.ctrl);
    EXPECT_EQ(car->m_carRate, s.game.property_car.GetCarRate(car->m_typeNum, rival.record));
    // The difficulty isn't a fixed value here, so only its range from -1 to 4 is checked.
    EXPECT_GE(car->m_aiDif, -1);
    EXPECT_LE(car->m_aiDif, 4);
  }
  // Each start point holds the slot value it was given; the one given 0 placed the player.
  for (int id = 2; id <= 7; ++id) {
    // Entities 2 to 7 are the six start points, so the id minus 2 is the index of the position:
    // entity 2 reads position 0, entity 7 position 5.
    const auto* slot = dynamic_cast<const StartPoint*>(s.world.Entity(id)->Script());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->m_car_id, level.m_playerStartPos[static_cast<std::size_t>(id - 2)]);
  }
}

TEST_F(EventRaceTest, ARivalWhoseCarTheCatalogueLacksBuildsNoCar) {
  // Changed before the load, so the factory meets the unknown name when it builds the grid. The
  // other four rivals and the player must still get their cars.
  Rivals()[2].fields["car_type"] = std::string("steam_roller");
  ASSERT_TRUE(LoadLevel(s, -1, 1));
  const std::size_t mark = Mark();
  s.FireInput("ent_level", "Init");
  EXPECT_EQ(GroupCars(s, "AI").size(), 4u);
  int lines = 0;
  // Each comparison adds 1 or 0, so this counts the lines that mention the car, not how often its
  // name occurs.
  for (const std::string& line : LogsSince(s, mark)) lines += line.find("steam_roller") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_NE(PlayerCar(s), nullptr);
}

// A LAN room of seats, selected and loaded on this device.
class LanRaceTest : public RaceTest {
 protected:
  // Sets only the car, the name and the autodriver flag. Upgrade levels and colour keep the
  // defaults of SeatRecord until a test sets them.
  static SeatRecord Seat(std::string car, std::string name, bool autodriver = false) {
    SeatRecord seat;
    seat.carname = std::move(car);
    seat.name = std::move(name);
    seat.autodriver = autodriver;
    return seat;
  }
  // The order matters: the seats go into the room first, InitOnlinePlayer then takes them into
  // carinfo, and only after that does Init build cars from them. A failed ASSERT leaves this
  // helper only, not the test that called it.
  void Race(std::vector<SeatRecord> seats, int localSeat, bool host) {
    s.bridge.RoomsStandIn().SetSeats(std::move(seats));
    s.bridge.RoomsStandIn().SetLocalSeat(localSeat);
    s.bridge.RoomsStandIn().SetRoomHost(host);
    ASSERT_TRUE(info().SelectOnlineLevel({MODE_NORMAL, 1, TRAFIC_NORMAL}));
    info().StartLevel();
    ASSERT_TRUE(s.RunUntilLoaded());
    s.game.carinfo.InitOnlinePlayer();
    s.FireInput("ent_level", "Init");
  }
  std::vector<SeatRecord> SixSeats() {
    return {Seat("gtr", "Ann"),   Seat("m6", "Bo", true),      Seat("audi_tt", "Cy"),
            Seat("camaro", "Di"), Seat("porsche", "Ed", true), Seat("aston", "Flo")};
  }
};

struct RoleCase {
  bool host;
  const char* contactClass;
};

// All six seats land in the group "Player", including seats 1 and 4, which drive themselves, and
// the group "AI" stays empty. Group membership therefore doesn't tell which car belongs to this
// device; the local seat does, here seat 2.
TEST_F(LanRaceTest, EverySeatGetsItsCarAndThisDevicesSeatIsThePlayer) {
  Race(SixSeats(), 2, true);
  const std::vector<Car*> cars = GroupCars(s, "Player");
  ASSERT_EQ(cars.size(), 6u);
  const std::vector<SeatRecord> seats = SixSeats();
  for (std::size_t k = 0; k < cars.size(); ++k) {
    SCOPED_TRACE("seat " + std::to_string(k));
    const Car& car = *cars[k];
    const headless::HeadlessVehicle& body = BodyOf(s, car);
    EXPECT_EQ(body.Kind(), VehicleKind::NetVehicle);
    EXPECT_EQ(body.Looks().seat, static_cast<int>(k));
    EXPECT_EQ(car.m_name, seats[k].carname);
    EXPECT_EQ(car.m_playerName, seats[k].name);
    EXPECT_TRUE(car.m_bOnline);
    EXPECT_EQ(car.m_bIsAI, seats[k].autodriver);
    EXPECT_EQ(body.IsAutoPilot(), seats[k].autodriver);
  }
  EXPECT_EQ(PlayerCar(s), cars[2]);
  EXPECT_EQ(info().GetPlayer(), cars[2]);
  EXPECT_EQ(BodyOf(s, *cars[2]).Looks().chaseOffset, (std::array<double, 4>{0, 0.8, -4.5, 12.0 / 11.0}));
  EXPECT_TRUE(GroupCars(s, "AI").empty());
}

TEST_F(LanRaceTest, TheRoomHostsCarsUseClassAIWithAuthorityAndAClientsUseOnlineAIWithout) {
  for (const RoleCase& c : {RoleCase{true, "AI"}, RoleCase{false, "OnlineAI"}}) {
    SCOPED_TRACE(c.contactClass);
    // Each role needs its own session because the room is loaded only once per session here. The
    // Race helper works on the fixture's session, so its steps are repeated.
    Session fresh;
    fresh.Boot();
    fresh.bridge.RoomsStandIn().SetSeats(SixSeats());
    fresh.bridge.RoomsStandIn().SetRoomHost(c.host);
    ASSERT_TRUE(fresh.game.levelinfo.SelectOnlineLevel({MODE_NORMAL, 1, TRAFIC_NORMAL}));
    fresh.game.levelinfo.StartLevel();
    ASSERT_TRUE(fresh.RunUntilLoaded());
    fresh.game.carinfo.InitOnlinePlayer();
    fresh.FireInput("ent_level", "Init");
    const std::vector<Car*> cars = GroupCars(fresh, "Player");
    ASSERT_EQ(cars.size(), 6u);
    for (const Car* car : cars) {
      const headless::HeadlessEntity& entity = *fresh.world.Entity(car->m_object->Entity().EntityId());
      EXPECT_EQ(fresh.world.ContactClassName(entity.AssignedContactClass()), c.contactClass);
      EXPECT_TRUE(entity.ContactsOn());
      EXPECT_EQ(BodyOf(fresh, *car).Looks().authority, c.host);
      EXPECT_EQ(car->m_bServer, c.host);
    }
  }
}

// Only seat 1 is changed, so the rating and tuning must come from that seat's record and not from
// this device's saved car or from a neighbour.
TEST_F(LanRaceTest, AMembersCarIsTunedAndRatedWithItsSeatRecord) {
  std::vector<SeatRecord> seats = SixSeats();
  seats[1].speed = 4;
  seats[1].accl = 5;
  seats[1].nos = 3;
  seats[1].ctrl = 2;
  seats[1].color = 9;
  Race(seats, 0, true);
  const Car& car = *GroupCars(s, "Player")[1];
  const CarRow& row = *FindCarRow("m6");
  CarRecord expected;
  expected.speed = 4;
  expected.accl = 5;
  expected.nos = 3;
  expected.ctrl = 2;
  EXPECT_DOUBLE_EQ(car.m_carRate, s.game.property_car.GetCarRate(car.m_typeNum, expected));
  EXPECT_DOUBLE_EQ(*car.Tuned("POWER"), row.tuning[27] + row.power_incre * 4);
  // The table counts from 0, so nitro level 3 reads entry 2.
  EXPECT_DOUBLE_EQ(Get_protection(car.m_nosAddition), row.nos[2]);
  EXPECT_EQ(BodyOf(s, car).Looks().decal, *s.game.property_car.GetPaintingImg("m6", 2));
}

// Covers both ends of the range and a value that is no number: 9 and 1e300 become 5, while -3 and
// NaN become 1. Colour 99 becomes 10. NaN needs its own case because every ordered comparison with
// it is false.
TEST_F(LanRaceTest, SeatValuesFromOtherDevicesAreKeptToTheirRanges) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<SeatRecord> seats = SixSeats();
  seats[0].speed = 9;
  seats[0].accl = -3;
  seats[0].nos = nan;
  seats[0].ctrl = 1e300;
  seats[0].color = 99;
  s.bridge.RoomsStandIn().SetSeats(seats);
  const std::size_t mark = Mark();
  s.game.carinfo.InitOnlinePlayer();
  // Five values of the seat are out of range, yet they are reported together in one line.
  EXPECT_EQ(LogsSince(s, mark).size(), 1u);
  const SeatRecord& kept = *s.game.carinfo.m_online_player[0];
  EXPECT_EQ(kept.speed, 5);
  EXPECT_EQ(kept.accl, 1);
  EXPECT_EQ(kept.nos, 1);
  EXPECT_EQ(kept.ctrl, 5);
  EXPECT_EQ(kept.color, 10);
}

TEST_F(LanRaceTest, ASeatCountAboveSixIsKeptToSix) {
  std::vector<SeatRecord> seats = SixSeats();
  seats.push_back(Seat("gtr", "Gus"));
  seats.push_back(Seat("gtr", "Hal"));
  s.bridge.RoomsStandIn().SetSeats(seats);
  s.game.carinfo.InitOnlinePlayer();
  EXPECT_EQ(s.game.carinfo.m_online_player.size(), 6u);
}

// Seat 1 names an unknown car, and the resize leaves seats 4 and 5 without a record. Seats 0, 2
// and 3 remain, so three cars are built.
TEST_F(LanRaceTest, AMissingSeatOrAnUnknownCarCostsOnlyThatSeatsCarWithOneLine) {
  std::vector<SeatRecord> seats = SixSeats();
  seats[1].carname = "steam_roller";
  seats.resize(4);
  const std::size_t mark = Mark();
  Race(seats, 3, true);
  const std::vector<Car*> cars = GroupCars(s, "Player");
  ASSERT_EQ(cars.size(), 3u);
  EXPECT_EQ(cars[0]->m_playerName, "Ann");
  EXPECT_EQ(cars[1]->m_playerName, "Cy");
  EXPECT_EQ(cars[2]->m_playerName, "Di");
  EXPECT_EQ(PlayerCar(s), cars[2]);
  // The car is third in the list but keeps seat 3: seat numbers aren't closed up when an earlier
  // seat has no car.
  EXPECT_EQ(BodyOf(s, *cars[2]).Looks().seat, 3);
  int unknownCar = 0;
  int missingSeat = 0;
  for (const std::string& line : LogsSince(s, mark)) {
    unknownCar += line.find("steam_roller") != std::string::npos;
    missingSeat += line.find("no record of seat") != std::string::npos;
  }
  EXPECT_EQ(unknownCar, 1);
  EXPECT_EQ(missingSeat, 2);
}

}  // namespace
}  // namespace racecore::race_test
