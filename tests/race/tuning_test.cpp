// The set-up of a car: tuning from the car row and the upgrade levels, the
// AI racers' spreads, variants and start boost, the steering limit by speed
// band, paint, night lights, reflection and sound, and the values the car
// keeps of what it gave its body.

#include <set>

#include "race/race_support.h"
#include "scripts/game.h"

namespace racecore::race_test {
namespace {

// Ids of body properties, also the indexes into a car row's tuning array.
constexpr int kPower = 27;
constexpr int kGasIncrement = 24;
constexpr int kControlFactor = 32;
constexpr int kTurnMax = 18;
constexpr int kWheelMaxAngular = 34;
constexpr double kRadius = headless::HeadlessVehicle::kWheelRadius;

// The top wheel spin of a row at a speed level, before any spread.
double Spin(const CarRow& row, int speed) {
  // Dividing by 3.6 and by the radius turns km/h into wheel spin in radians per second. Level 1 is
  // the plain top speed, level 3 adds two increments, and level -3 takes four away.
  return (row.TOP_SPEED + row.top_speed_incre * (speed - 1)) / kRadius / 3.6;
}

class TuningTest : public RaceTest {
 protected:
  void Spawn(int type, int index) {
    ASSERT_TRUE(LoadLevel(s, type, index));
    // Exactly one receiver must answer Init, the input that creates the player's car and the AI
    // racers.
    ASSERT_EQ(s.FireInput("ent_level", "Init"), 1);
  }
  // Returns the stored record itself. Tests change it before Spawn, because the car takes its
  // levels from it when it is created.
  CarRecord& Record(int index) { return *s.game.record_car.GetRecord(index); }
  // Every value the body holds is the one the car keeps (an AI that eases
  // off below catch-up level 0 spins its wheels less than it keeps).
  void ExpectKept(const Car& car) {
    const headless::HeadlessVehicle& body = BodyOf(s, car);
    for (int id = 0; id < carproperty::kCount; ++id) {
      // While the start boost lasts, the body holds more power than the car keeps, so the two
      // can't be compared.
      if (id == kPower && car.carType == 1 && car.m_bCheating) continue;
      if (id == *carproperty::IdOf("WHEEL_MAX_ANGULAR") && car.carType == 1 && car.m_aiDnmLv < 0) {
        // Each catch-up level below zero takes 3 off the body's wheel spin; at -2 the body turns 6
        // slower than the kept value.
        EXPECT_DOUBLE_EQ(*body.Tuning(id), *car.Tuned(id) + 3 * car.m_aiDnmLv);
        continue;
      }
      EXPECT_EQ(body.Tuning(id), car.Tuned(id)) << carproperty::kKeys[static_cast<std::size_t>(id)];
    }
  }
};

// A session per car, because the current car has to be chosen before the level loads.
TEST(PlayerTuning, LevelOneRecordsGiveTheRowValuesAndTheTopSpeedsWheelSpin) {
  for (const int index : {1, 9, 22}) {
    SCOPED_TRACE("car " + std::to_string(index));
    Session s;
    s.Boot();
    s.game.property_car.SetCurCar(index);
    ASSERT_TRUE(LoadLevel(s, 1, 1));
    s.FireInput("ent_level", "Init");
    const Car& car = *PlayerCar(s);
    const CarRow& row = *s.game.property_car.Row(index);
    const headless::HeadlessVehicle& body = BodyOf(s, car);
    for (int id = 0; id < carproperty::kCount; ++id) {
      // Wheel spin is the one value not read from the tuning array; it is worked out from the
      // row's top speed.
      const double expected =
          id == kWheelMaxAngular ? row.TOP_SPEED / kRadius / 3.6 : row.tuning[static_cast<std::size_t>(id)];
      EXPECT_DOUBLE_EQ(*body.Tuning(id), expected) << carproperty::kKeys[static_cast<std::size_t>(id)];
      EXPECT_EQ(car.Tuned(id), body.Tuning(id));
    }
    EXPECT_EQ(car.m_carRate, s.game.property_car.GetCarRate(index));
    // The nos strength is stored wrapped, so it has to go through Get_protection before it is
    // compared.
    EXPECT_DOUBLE_EQ(Get_protection(car.m_nosAddition), row.nos[0]);
  }
}

// A level adds one increment less than its number: speed 3 adds two, control 5 adds four.
// Acceleration 4 adds three steps to both gas and power. The four levels differ, so an upgrade
// applied to the wrong value would show.
TEST_F(TuningTest, UpgradesRaiseWheelSpinControlGasAndPowerByTheirSteps) {
  CarRecord& record = Record(1);
  record.nos = 2;
  record.speed = 3;
  record.accl = 4;
  record.ctrl = 5;
  // The setting multiplies the row's own AcclScaler, and the product reaches the body as its tilt
  // scale.
  s.game.config.SetData(Config::ACCL_SCALER, 1.5);
  Spawn(1, 1);
  const Car& car = *PlayerCar(s);
  const CarRow& row = *FindCarRow("audi_tt");
  const auto value = [&](int id) { return row.tuning[static_cast<std::size_t>(id)]; };
  EXPECT_DOUBLE_EQ(*car.Tuned(kWheelMaxAngular), Spin(row, 3));
  EXPECT_DOUBLE_EQ(*car.Tuned(kControlFactor), value(kControlFactor) + row.control_factor_incre * 4);
  EXPECT_DOUBLE_EQ(*car.Tuned(kGasIncrement), value(kGasIncrement) + row.gas_increment_incre * 3);
  EXPECT_DOUBLE_EQ(*car.Tuned(kPower), value(kPower) + row.power_incre * 3);
  // An upgrade must leave every other value as the row has it.
  for (int id = 0; id < carproperty::kCount; ++id) {
    if (id == kWheelMaxAngular || id == kControlFactor || id == kGasIncrement || id == kPower) continue;
    EXPECT_DOUBLE_EQ(*car.Tuned(id), value(id)) << carproperty::kKeys[static_cast<std::size_t>(id)];
  }
  ExpectKept(car);
  EXPECT_DOUBLE_EQ(Get_protection(car.m_nosAddition), row.nos[1]);
  EXPECT_EQ(car.m_carRate, s.game.property_car.GetCarRate(1));
  EXPECT_DOUBLE_EQ(BodyOf(s, car).Looks().tiltScale, row.AcclScaler * 1.5);
}

// An AI racer uses its one AI level for both speed and acceleration. Dividing the kept values by
// the unspread ones leaves the random factor: 0.98 up to 1.05 for wheel spin, 1 up to 1.05 for
// power.
TEST_F(TuningTest, AIRacersTakeTheAIValuesSpreadsAndTheirLevels) {
  Spawn(1, 5);  // AI levels 3, 3, 2, 2, 2
  for (const Car* car : GroupCars(s, "AI")) {
    SCOPED_TRACE("slot " + std::to_string(car->m_posId));
    const CarRow& row = *s.game.property_car.Row(car->m_typeNum);
    const int level = car->m_aiLv;
    EXPECT_EQ(car->m_speedLv, level);
    EXPECT_EQ(car->m_acclLv, level);
    const double spin = *car->Tuned(kWheelMaxAngular) / Spin(row, level);
    EXPECT_GE(spin, 0.98);
    EXPECT_LT(spin, 1.05);
    const double power = *car->Tuned(kPower) / (row.tuning[kPower] + row.power_incre * (level - 1));
    EXPECT_GE(power, 1);
    EXPECT_LT(power, 1.05);
    // These come straight from the AI columns of the row. The level adds nothing to them, not even
    // to gas and control, which upgrades raise on the player's car.
    const std::pair<const char*, double> aiKeys[] = {
        {"TIRE_SLIP", row.AI_TIRE_SLIP},
        {"CHASSIS_BODY_LIN_VEL_DAMPENING", row.AI_CHASSIS_BODY_LIN_VEL_DAMPENING},
        {"CHASSIS_BODY_ANG_VEL_DAMPENING", row.AI_CHASSIS_BODY_ANG_VEL_DAMPENING},
        {"TURN_MAX", row.AI_TURN_MAX},
        {"GAS_INCREMENT", row.AI_GAS_INCREMENT},
        {"CONTROL_FACTOR", row.AI_CONTROL_FACTOR},
    };
    for (const auto& [key, expected] : aiKeys) EXPECT_DOUBLE_EQ(*car->Tuned(std::string_view(key)), expected) << key;
    EXPECT_DOUBLE_EQ(Get_protection(car->m_nosAddition), row.nos[static_cast<std::size_t>(level - 1)]);
    EXPECT_EQ(car->m_carRate, s.game.property_car.GetAICarRate(car->m_typeNum, level));
    ExpectKept(*car);
  }
}

TEST_F(TuningTest, TwoAIsOfTheSameCarAndLevelDrawTheirOwnSpreads) {
  Spawn(1, 1);  // slots 2 and 5 both race porsche at level 1
  const std::vector<Car*> ai = GroupCars(s, "AI");
  // The same car and level give the same base values, so any difference below comes from the
  // random spreads.
  ASSERT_EQ(ai[1]->m_typeNum, ai[4]->m_typeNum);
  ASSERT_EQ(ai[1]->m_aiLv, ai[4]->m_aiLv);
  EXPECT_NE(*ai[1]->Tuned(kWheelMaxAngular), *ai[4]->Tuned(kWheelMaxAngular));
  EXPECT_NE(*ai[1]->Tuned(kPower), *ai[4]->Tuned(kPower));
}

// A power draw of 0.5 gives 1 + 0.05 x 0.5 = 1.025, and a spin draw of 0.25 gives 0.98 + 0.07 x
// 0.25 = 0.9975. Tuning again starts from the row, so the spreads don't pile up.
TEST_F(TuningTest, ScriptedDrawsPinTheSpreadsAndEveryRetuneBoostsAgain) {
  Spawn(1, 1);
  Car& car = *GroupCars(s, "AI")[2];  // slot 3
  const CarRow& row = *s.game.property_car.Row(car.m_typeNum);
  s.engine.ScriptDraws({0.5, 0.25});  // power, then wheel spin
  car.UpdateProperty();
  // Both draws are used up and in this order; another random call inside UpdateProperty would
  // shift the values.
  EXPECT_EQ(s.engine.ScriptedDrawsLeft(), 0u);
  EXPECT_DOUBLE_EQ(*car.Tuned(kPower), row.tuning[kPower] * 1.025);
  EXPECT_DOUBLE_EQ(*car.Tuned(kWheelMaxAngular), Spin(row, 1) * 0.9975);
  // Slot 3's boost of 1.3 goes to the body alone and is applied once, although the car was already
  // boosted when it was created.
  EXPECT_DOUBLE_EQ(*BodyOf(s, car).Tuning(kPower), row.tuning[kPower] * 1.025 * 1.3);
}

// Level -3 lowers the top speed by four increments. The nos table has no entry for such a level,
// so the first one is used instead of an index below zero.
TEST_F(TuningTest, AnAILevelBelowOneLowersTopSpeedAndTakesTheFirstNosStrength) {
  CarRecord& record = Record(1);
  record.speed = 3;
  record.accl = 5;
  record.ctrl = 3;
  ASSERT_TRUE(LoadLevel(s, 1, 1));
  s.FireInput(2, "CreateAI", 1.0);
  const Car& car = *GroupCars(s, "AI")[0];
  ASSERT_EQ(car.m_aiLv, -3);
  const CarRow& row = *s.game.property_car.Row(car.m_typeNum);
  const double spin = *car.Tuned(kWheelMaxAngular) / Spin(row, -3);
  EXPECT_GE(spin, 0.98);
  EXPECT_LT(spin, 1.05);
  // Holds even with the highest spread, so a racer at this level is slower than an unspread one at
  // level 1.
  EXPECT_LT(*car.Tuned(kWheelMaxAngular), Spin(row, 1));
  EXPECT_DOUBLE_EQ(Get_protection(car.m_nosAddition), row.nos[0]);
}

// The boost falls from 1.5 in slot 1 to 1.1 in slot 5 and sits in the body alone; the car keeps
// the unboosted power, which is what it gives back to the body at the end.
TEST_F(TuningTest, TheStartBoostLiftsPowerBySlotForSixSecondsOfRacingThenTheStoredPowerReturns) {
  Spawn(1, 1);
  const std::vector<Car*> ai = GroupCars(s, "AI");
  ASSERT_EQ(ai.size(), 5u);
  const double factor[] = {1.5, 1.4, 1.3, 1.2, 1.1};
  for (std::size_t k = 0; k < ai.size(); ++k) {
    EXPECT_DOUBLE_EQ(*BodyOf(s, *ai[k]).Tuning(kPower), *ai[k]->Tuned(kPower) * factor[k]) << "slot " << k + 1;
  }
  // Held at the start, the boost doesn't run out.
  s.RunSeconds(7);
  for (std::size_t k = 0; k < ai.size(); ++k) EXPECT_TRUE(ai[k]->m_bCheating) << "slot " << k + 1;

  // The six seconds count from here, not from the creation of the car.
  for (Car* car : ai) car->RaceBegin(true);
  PlayerCar(s)->RaceBegin(true);
  s.RunSeconds(5.9);
  for (std::size_t k = 0; k < ai.size(); ++k) {
    EXPECT_DOUBLE_EQ(*BodyOf(s, *ai[k]).Tuning(kPower), *ai[k]->Tuned(kPower) * factor[k]) << "slot " << k + 1;
  }
  // Passes the limit: 5.9 + 0.2 = 6.1 s of racing.
  s.RunSeconds(0.2);
  for (std::size_t k = 0; k < ai.size(); ++k) {
    EXPECT_FALSE(ai[k]->m_bCheating);
    EXPECT_EQ(BodyOf(s, *ai[k]).Tuning(kPower), ai[k]->Tuned(kPower)) << "slot " << k + 1;
    // With m_bCheating cleared, this comparison covers the power too.
    ExpectKept(*ai[k]);
  }
  ExpectKept(*PlayerCar(s));
}

TEST_F(TuningTest, TheFinishClockRunsOnlyWhileTheCarRaces) {
  Spawn(1, 1);
  Car& player = *PlayerCar(s);
  // A second of waiting at the start must not count towards the finish time.
  s.RunSeconds(1);
  EXPECT_EQ(player.m_finishTime, 0);
  player.RaceBegin(true);
  s.RunFrames(120);
  EXPECT_NEAR(player.m_finishTime, 2, 1e-9);
  // Set by hand to stand for crossing the line; a further second of frames must leave the time at
  // 2 s.
  player.m_bFinish = true;
  s.RunFrames(60);
  EXPECT_NEAR(player.m_finishTime, 2, 1e-9);
}

struct SteeringCase {
  int band;
  bool autoDrive;
  const char* expect;  // "max", "min", "auto", "between"
};

// Up to band 15 the limit falls in a straight line, so band 6 has lost 6/15 of the range between
// maximum and minimum. Band 22 stays at the minimum. A car driving itself starts from the same
// maximum but falls to 0.3.
TEST_F(TuningTest, TheSteeringLimitFallsFromTurnMaxAtRestToItsMinimumFrom150KmhAndToPointThreeDrivingItself) {
  Record(1).ctrl = 3;
  Spawn(1, 1);
  Car& car = *PlayerCar(s);
  const CarRow& row = *FindCarRow("audi_tt");
  const double max = row.tuning[kTurnMax];
  // Control level 3 raises the minimum by two increments.
  const double min = row.turn_max_min + row.turn_max_min_incre * 2;
  // If the limits were equal or the maximum no higher than 0.3, the cases could not be told apart.
  ASSERT_GT(max, min);
  ASSERT_GT(max, 0.3);
  const SteeringCase cases[] = {{0, false, "max"},  {6, false, "between"}, {15, false, "min"},
                                {22, false, "min"}, {0, true, "max"},      {15, true, "auto"}};
  for (const SteeringCase& c : cases) {
    SCOPED_TRACE("band " + std::to_string(c.band) + (c.autoDrive ? " driving itself" : ""));
    // ParamUpdate takes the speed band from m_speedLv, so it is written here instead of driving
    // the car up to speed.
    car.m_speedLv = c.band;
    car.m_bAutoDrive = c.autoDrive;
    car.ParamUpdate();
    const double turn = *BodyOf(s, car).Tuning(kTurnMax);
    EXPECT_EQ(car.Tuned(kTurnMax), turn);
    const std::string expect = c.expect;
    const double expected = expect == "max"    ? max
                            : expect == "min"  ? min
                            : expect == "auto" ? 0.3
                                               : max - (max - min) / 15 * 6;
    EXPECT_DOUBLE_EQ(turn, expected);
  }
}

struct CityCase {
  int type;
  int index;
  const char* city;
  bool night;
};

TEST(CarLights, OnlyTokyoChengduAndBaliTurnOnTheNightLightsOfEveryRacingCar) {
  const CityCase cases[] = {
      {1, 1, "london", false},  {1, 11, "tokyo", true}, {2, 1, "hawaii", false},
      {5, 5, "chicago", false}, {1, 5, "aomen", false}, {1, 6, "chengdu", true},
      {2, 5, "bali", true},     {1, 8, "cairo", false}, {3, 5, "arizona", false},
  };
  const char* hidden[] = {"NOS1",  "NOS2",   "NOS3",   "NOS4",        "NOS10",       "NOS20",      "NOS30",
                          "NOS40", "dust_l", "dust_r", "taillight_l", "taillight_r", "nos_open_1", "nos_open_2"};
  for (const CityCase& c : cases) {
    SCOPED_TRACE(c.city);
    Session s;
    s.Boot();
    ASSERT_TRUE(LoadLevel(s, c.type, c.index));
    // Guards the table: a level that moved to another city would otherwise check the wrong lights.
    ASSERT_EQ(s.game.levelinfo.m_City, c.city);
    s.FireInput("ent_level", "Init");
    std::vector<Car*> cars = GroupCars(s, "AI");
    ASSERT_EQ(cars.size(), 5u);
    // Adds the player, so all six cars on the grid go through the same checks.
    cars.push_back(PlayerCar(s));
    for (const Car* car : cars) {
      const headless::BodyLooks& looks = BodyOf(s, *car).Looks();
      // at() throws for a slot that was never set, so the lights must have been switched off
      // explicitly; a missing entry doesn't pass.
      EXPECT_EQ(looks.slots.at("night_1"), c.night);
      EXPECT_EQ(looks.slots.at("night_2"), c.night);
      for (const char* slot : hidden) EXPECT_FALSE(looks.slots.at(slot)) << slot;
      // Only the player's and LAN cars have wind to hide.
      EXPECT_EQ(looks.slots.count("wind"), car->carType == 0 ? 1u : 0u);
      EXPECT_EQ(looks.reflection, s.game.CityInfo.Find(c.city)->reflect_tex);
      EXPECT_EQ(looks.reflectionResolution, 128);
      const CarRow& row = *FindCarRow(car->m_name);
      EXPECT_EQ(looks.engineLoop, row.m_audio);
      EXPECT_EQ(car->m_audio, row.m_audio);
      EXPECT_EQ(looks.bodyFile, row.model);
    }
  }
}

struct PaintCase {
  int paint;
  double visual;
  int variant;
  int colour;  // 0 for a decal
  int decal;
};

// This car has seven colours, so paint 7 is the last colour, 8 is decal 1 and 10 is decal 3. The
// body variant depends on the visual level as well: a colour gives 0 at level 1 and 1 at level 2,
// a decal 3 at level 1 and 4 at level 3.
TEST(CarPaint, APaintAboveTheColourCountShowsDecalPaintMinusColours) {
  const PaintCase cases[] = {
      {1, 1, 0, 1, 0}, {7, 1, 0, 7, 0}, {3, 2, 1, 3, 0}, {8, 1, 3, 0, 1}, {10, 1, 3, 0, 3}, {9, 3, 4, 0, 2},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE("paint " + std::to_string(c.paint) + " visual " + std::to_string(c.visual));
    Session s;
    s.Boot();
    // Paint and visual level are stored before the load, so they are in place when the player's
    // car is created.
    s.game.record_car.GetRecord(1)->color = c.paint;
    s.game.config.SetData(Config::VISUAL_LEVEL, c.visual);
    ASSERT_TRUE(LoadLevel(s, 1, 1));
    s.FireInput("startpoint_player", "CreatePlayer", 1.0);
    const headless::BodyLooks& looks = BodyOf(s, *PlayerCar(s)).Looks();
    EXPECT_EQ(looks.variant, c.variant);
    if (c.colour > 0) {
      const CarColorEntry& entry = *s.game.property_car.GetCarColorData("audi_tt", c.colour);
      for (std::size_t slot = 0; slot < 3; ++slot) {
        // An entry holds nine numbers from 0 to 255, three per colour slot, while the body takes 0
        // to 1. Slot 1 therefore reads entries 3 to 5.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(looks.colors[slot][i], entry.rgb[slot * 3 + i] / 255);
      }
    } else {
      EXPECT_EQ(looks.decal, *s.game.property_car.GetPaintingImg("audi_tt", c.decal));
    }
  }
}

// The visual level is 1, where the player's car gets variant 0 or 3, yet an AI racer gets 1 for a
// colour and 4 for a decal. A draw of 0 picks the first colour, 0.75 already lies past the colours
// at decal 1, and 0.99 reaches decal 3.
TEST(CarPaint, AnAIRacerDrawsAPaintOfAllColoursAndDecalsWhateverTheVisualLevel) {
  struct Case {
    double draw;
    int variant;
    int colour;
    int decal;
  };
  for (const Case& c : {Case{0, 1, 1, 0}, Case{0.99, 4, 0, 3}, Case{0.75, 4, 0, 1}}) {
    SCOPED_TRACE(c.draw);
    Session s;
    s.Boot();
    s.game.config.SetData(Config::VISUAL_LEVEL, 1.0);
    ASSERT_TRUE(LoadLevel(s, 1, 1));
    // Queued after the load, so that loading can't use up the draw meant for the paint.
    s.engine.ScriptDraws({c.draw});
    s.FireInput(4, "CreateAI", 3.0);  // slot 3: no draws before the paint
    const Car& car = *GroupCars(s, "AI")[0];
    const headless::BodyLooks& looks = BodyOf(s, car).Looks();
    EXPECT_EQ(looks.variant, c.variant);
    if (c.colour > 0) {
      const CarColorEntry& entry = *s.game.property_car.GetCarColorData(car.m_name, c.colour);
      EXPECT_DOUBLE_EQ(looks.colors[0][0], entry.rgb[0] / 255);
    } else {
      EXPECT_EQ(looks.decal, *s.game.property_car.GetPaintingImg(car.m_name, c.decal));
    }
  }
}

// Both ends belong to the range, and ranges may overlap: cars 1 and 2 share the numbers 10 to 12.
// The list of names already given is what keeps two drivers apart.
TEST(DriverNames, EveryCarIndexDrawsFromItsRange) {
  const std::pair<int, NameRange> rows[] = {{1, {1, 12}},   {2, {10, 21}},   {9, {72, 84}},
                                            {10, {50, 93}}, {11, {50, 100}}, {22, {50, 100}}};
  for (const auto& [index, range] : rows) {
    EXPECT_EQ(PlayerNameLibrary(index).begin, range.begin) << index;
    EXPECT_EQ(PlayerNameLibrary(index).ending, range.ending) << index;
  }
}

TEST_F(TuningTest, ANameAlreadyGivenIsDrawnAgain) {
  Spawn(1, 1);
  Car& car = *GroupCars(s, "AI")[0];
  // Replaces the names handed out by Spawn, so number 1 is the only one taken.
  info().m_playerNameList = {"playername0001"};
  // RandomInt(1, 12) gives 1 for draws below 1/22, then 12 for the last.
  s.engine.ScriptDraws({0, 0.01, 0.999});
  // The first two draws give the taken number 1 and are thrown away; the third gives 12, which is
  // padded to four digits and added to the list.
  EXPECT_EQ(car.GetPlayerName(1, 1), "playername0012");
  EXPECT_EQ(s.engine.ScriptedDrawsLeft(), 0u);
  EXPECT_EQ(info().m_playerNameList.count("playername0012"), 1u);
}

TEST_F(TuningTest, TheNameDrawGivesUpAfterAThousandRepeatsAndTakesTheFirstFreeNumber) {
  Spawn(1, 1);
  Car& car = *GroupCars(s, "AI")[0];
  info().m_playerNameList.clear();
  for (int n = 1; n <= 12; ++n) {
    // Leaves number 7 as the one free name in the range.
    if (n != 7)
      info().m_playerNameList.insert(n < 10 ? "playername000" + std::to_string(n) : "playername00" + std::to_string(n));
  }
  // Every draw of 0 gives number 1, which is taken, so all thousand tries fail.
  for (int i = 0; i < 1000; ++i) s.engine.ScriptDraws({0});
  s.engine.ScriptDraws({0.5});
  EXPECT_EQ(car.GetPlayerName(1, 1), "playername0007");
  // The extra draw is still there: after the thousandth repeat the name comes from a search
  // through the range, without another random number.
  EXPECT_EQ(s.engine.ScriptedDrawsLeft(), 1u);
}

}  // namespace
}  // namespace racecore::race_test
