// The grid of a race: a loaded level's Init spawns the cars at the start
// points through the car factory, with the AI cars, levels and names of the
// level row, the player's car registered for the camera and the race, and
// each start point making one car.

#include <regex>
#include <set>

#include "race/race_support.h"
#include "scripts/game.h"

namespace racecore::race_test {
namespace {

class GridTest : public RaceTest {
 protected:
  // Takes the platform options so that a derived fixture can choose another channel before the
  // session exists.
  explicit GridTest(PlatformOptions options = {}) : RaceTest(std::move(options)) {}

  // Loads a level and fires its Init as the level's event graph does.
  void Spawn(int type, int index) {
    ASSERT_TRUE(LoadLevel(s, type, index));
    ASSERT_EQ(s.FireInput("ent_level", "Init"), 1);
  }
  std::vector<Car*> AI() { return GroupCars(s, "AI"); }
};

// The name key's number, or -1 when the key isn't "playername" and four digits.
int NameNumber(const std::string& key) {
  // Static, so the pattern is compiled once. The match must cover the whole key: "playername0003"
  // gives 3, while a fifth digit or a prefix gives -1.
  static const std::regex pattern("playername([0-9]{4})");
  std::smatch match;
  if (!std::regex_match(key, match, pattern)) return -1;
  return std::stoi(match[1].str());
}

TEST_F(GridTest, LevelOneOfTheFirstClassSpawnsThePlayerAndFiveAIsAsTheRowSays) {
  ASSERT_TRUE(LoadLevel(s, 1, 1));
  EXPECT_EQ(s.world.LevelFile(), "scene/levels/london/london.lv");
  ASSERT_EQ(s.FireInput("ent_level", "Init"), 1);

  Car* player = PlayerCar(s);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(info().GetPlayer(), player);
  EXPECT_TRUE(player->IsPlayer());
  EXPECT_FALSE(player->IsAI());
  EXPECT_EQ(player->m_playerName, "player");
  EXPECT_EQ(player->m_typeNum, s.game.property_car.GetCurCarIndex());
  EXPECT_EQ(BodyOf(s, *player).Kind(), VehicleKind::PlayerVehicle);
  EXPECT_EQ(s.world.GroupMembers("Player"), std::vector<int>{player->m_object->Entity().EntityId()});

  const LevelRow& row = *info().GetCurLevel();
  const std::vector<Car*> ai = AI();
  ASSERT_EQ(ai.size(), 5u);
  // A set drops duplicates, so its size of 5 at the end proves that all five drivers have
  // different names.
  std::set<std::string> names;
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    const Car& car = *ai[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(car.m_posId, k);
    EXPECT_EQ(car.m_typeNum, row.m_aiTypeList_[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(car.m_aiLv, row.m_aiLevel_[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(car.m_aiDif, row.m_aiDif[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(car.carType, 1);
    EXPECT_TRUE(car.IsAI());
    EXPECT_FALSE(car.IsPlayer());
    EXPECT_EQ(car.m_carRate, s.game.property_car.GetAICarRate(car.m_typeNum, car.m_aiLv));
    const int number = NameNumber(car.m_playerName);
    // Both ends of the range belong to it. It depends on the car type, so each AI car is checked
    // against its own library.
    const NameRange range = PlayerNameLibrary(car.m_typeNum);
    EXPECT_GE(number, range.begin) << car.m_playerName;
    EXPECT_LE(number, range.ending) << car.m_playerName;
    names.insert(car.m_playerName);
  }
  EXPECT_EQ(names.size(), 5u) << "a driver name came twice";

  // The player's car joins the list because track, registration and contact class are the same for
  // all six cars.
  std::vector<Car*> all = ai;
  all.push_back(player);
  for (const Car* car : all) {
    const headless::HeadlessVehicle& body = BodyOf(s, *car);
    ASSERT_NE(body.Track(), nullptr);
    EXPECT_EQ(body.Track()->Name(), "Railway_path");
    EXPECT_TRUE(body.IsRegistered());
    const headless::HeadlessEntity& entity = *s.world.Entity(car->m_object->Entity().EntityId());
    EXPECT_EQ(s.world.ContactClassName(entity.AssignedContactClass()), "AI");
    EXPECT_TRUE(entity.ContactsOn());
  }
  const Level& level = *LevelOf(s);
  EXPECT_EQ(level.m_carList.size(), 6u);
  EXPECT_EQ(level.GetCarNum(), 6);
}

TEST_F(GridTest, ThePlayersCarGetsTheChaseCameraAndLookHeight) {
  Spawn(1, 1);
  const headless::HeadlessVehicle& body = BodyOf(s, *PlayerCar(s));
  EXPECT_EQ(body.Looks().chaseOffset, (std::array<double, 4>{0, 0.8, -4.5, 12.0 / 11.0}));
  EXPECT_DOUBLE_EQ(s.world.CameraStandIn().LookHeight(), 0.009);
}

// Init only places the cars. Nothing may drive before the race begins, which this test never
// triggers.
TEST_F(GridTest, TheCarsStandAtTheirSlotsUntilTheRaceBegins) {
  Spawn(1, 1);
  for (Car* car : AI()) {
    EXPECT_FALSE(car->m_bRaceBegin);
    EXPECT_FALSE(car->m_object->IsDriving());
  }
  EXPECT_FALSE(PlayerCar(s)->m_object->IsDriving());
}

// A handled event returns 1. OnLanding is the counterexample: the car doesn't take it, so the call
// returns 0.
TEST_F(GridTest, EveryCarTakesTheSixEventsOfTheVehicleModel) {
  Spawn(1, 1);
  std::vector<Car*> cars = AI();
  cars.push_back(PlayerCar(s));
  for (Car* car : cars) {
    for (const char* event : {"OnCollision", "OnCloseCar", "OnDrift", "OnNosControl", "UpdateNos", "OnImpact"}) {
      EXPECT_TRUE(car->TakesEvent(event)) << event;
      EXPECT_EQ(car->EntityEvent(event, 1.0, 2.0), 1) << event;
    }
    EXPECT_EQ(car->EntityEvent("OnLanding", Value{}, Value{}), 0);
  }
}

class ChinaGridTest : public GridTest {
 protected:
  ChinaGridTest() : GridTest(Channel()) {}
  // Static because it runs to produce the base class's argument, when the object isn't built yet
  // and a normal member function couldn't be called.
  static PlatformOptions Channel() {
    PlatformOptions options;
    options.channel = "android_lumorix";
    return options;
  }
};

// This channel reads m_aiTypeList and m_aiLevel, the lists without the trailing underscore. The
// first test of this fixture family checks the other pair.
TEST_F(ChinaGridTest, TheChinaStoreBuildTakesThePlainAILists) {
  ASSERT_TRUE(s.game.channel.m_bIapChina);
  Spawn(1, 1);
  const LevelRow& row = *info().GetCurLevel();
  const std::vector<Car*> ai = AI();
  ASSERT_EQ(ai.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(ai[k]->m_typeNum, row.m_aiTypeList[k]) << "slot " << k + 1;
    EXPECT_EQ(ai[k]->m_aiLv, row.m_aiLevel[k]) << "slot " << k + 1;
  }
}

// Level 1-2 has no AI cars, so the car count is 1: the player alone.
TEST_F(GridTest, ATimeTrialSpawnsThePlayerAlone) {
  Spawn(1, 2);
  EXPECT_NE(PlayerCar(s), nullptr);
  EXPECT_TRUE(AI().empty());
  EXPECT_EQ(LevelOf(s)->GetCarNum(), 1);
}

TEST_F(GridTest, AHeadToHeadSpawnsSlotOneAgainstThePlayer) {
  Spawn(1, 4);
  ASSERT_EQ(AI().size(), 1u);
  EXPECT_EQ(AI()[0]->m_posId, 1);
  EXPECT_NE(PlayerCar(s), nullptr);
}

// A start point that has already made its car refuses a second request with one log line. Firing
// Init again reaches every start point, and the counts still stay at five AI cars and one player.
TEST_F(GridTest, ARepeatedCreateInputOrInitMakesNoSecondCar) {
  Spawn(1, 1);
  // Entity 2 is the first AI slot of every city's level.
  std::size_t mark = Mark();
  s.FireInput(2, "CreateAI", 1.0);
  EXPECT_EQ(AI().size(), 5u);
  EXPECT_EQ(LogsSince(s, mark).size(), 1u);
  s.FireInput("ent_level", "Init");
  EXPECT_EQ(AI().size(), 5u);
  EXPECT_EQ(s.world.GroupMembers("Player").size(), 1u);
  EXPECT_EQ(LevelOf(s)->GetCarNum(), 6);
}

// Covers an empty value, text, a fraction and a bool. The valid input at the end uses the same
// start point, which shows that a refused input doesn't use it up.
TEST_F(GridTest, ACreateInputWithoutAWholeNumberMakesNoCar) {
  ASSERT_TRUE(LoadLevel(s, 1, 1));
  for (const Value& bad : {Value{}, Value{std::string("two")}, Value{1.5}, Value{true}}) {
    const std::size_t mark = Mark();
    s.FireInput(2, "CreateAI", bad);
    EXPECT_EQ(LogsSince(s, mark).size(), 1u);
  }
  EXPECT_TRUE(AI().empty());
  s.FireInput(2, "CreateAI", 1.0);
  EXPECT_EQ(AI().size(), 1u);
}

TEST_F(GridTest, AnAISlotTheRowLacksBuildsNoCar) {
  ASSERT_TRUE(LoadLevel(s, 1, 1));
  for (const int slot : {0, 6, -1}) {
    const std::size_t mark = Mark();
    // The formula spreads the bad slots over three start points: slot 0 goes to entity 3, slot 6
    // to entity 4 and slot -1 to entity 2. No case can then be hidden by an earlier one.
    s.FireInput(2 + (slot + 1) % 5, "CreateAI", static_cast<double>(slot));
    EXPECT_FALSE(LogsSince(s, mark).empty());
  }
  EXPECT_TRUE(AI().empty());
}

}  // namespace
}  // namespace racecore::race_test
