// The five rivals of an event race: rows of a long enough board, never the
// player's own row, or made-up robots that respect the event's car limits.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "events/events_support.h"
#include "scripts/game.h"

namespace racecore::events_test {
namespace {

constexpr int kDraws = 40;

int Level(const CarRecord& r, int which) {
  const int levels[] = {r.nos, r.speed, r.accl, r.ctrl};
  return levels[which];
}

bool AnyLevelAtTop(const CarRecord& r) {
  return r.nos == MAX_UPGRADE_LEVLE || r.speed == MAX_UPGRADE_LEVLE || r.accl == MAX_UPGRADE_LEVLE ||
         r.ctrl == MAX_UPGRADE_LEVLE;
}

// --- Rivals from the board ---

class BoardRivals : public EventsTest {
 protected:
  // An event over `laps` laps whose board has `rows` rows, the player at `self`.
  void Prepare(int rows, int self, double laps = 3) {
    events().AddEvent("ev", With(GoodEvent(), "lap", laps));
    GiveBoard(events(), "ev", rows);
    events().AddUserSelfRank("ev", static_cast<double>(self));
  }

  // The board position of a rival, found by its name.
  int PositionOf(const EventRival& rival) {
    const Value name = rival.fields.at("user_name");
    for (int pos = 1; pos <= events().GetCountInRankList(1); ++pos) {
      if (events().GetPlayerInRankList(1, pos)->at("user_name") == name) return pos;
    }
    return 0;
  }
};

TEST_F(BoardRivals, SevenRowsWithThePlayerThirdGiveFiveOtherDifferentRows) {
  Prepare(7, 3);
  for (int draw = 0; draw < kDraws; ++draw) {
    events().GetRivals("ev");
    const std::vector<EventRival>& rivals = events().PlayerList.at("ev");
    ASSERT_EQ(rivals.size(), 5u);
    std::set<int> positions;
    for (int n = 1; n <= 5; ++n) {
      const EventRival& rival = *events().GetPlayerInEvent(1, n);
      const int pos = PositionOf(rival);
      ASSERT_GE(pos, 1) << "a copy of a board row";
      EXPECT_NE(pos, 3) << "never the player's row";
      positions.insert(pos);

      // Up to 3 s faster or 3 s per lap slower than its board time.
      const ServiceRecord& row = *events().GetPlayerInRankList(1, pos);
      const double boardScore = std::get<double>(row.at("score"));
      const double score = std::get<double>(rival.fields.at("score"));
      EXPECT_GE(score, boardScore - 3000);
      EXPECT_LT(score, boardScore + 3000 * 3);
      EXPECT_EQ(rival.fields.at("car_type"), row.at("car_type"));
      EXPECT_EQ(rival.fields.at("car_score"), row.at("car_score"));
      EXPECT_FALSE(rival.fields.contains("bRob"));
      EXPECT_TRUE(IsNothing(events().GetRivalData(1, n, "bRob")));

      // Tuned to rate at least 5 above its board rating, unless a level topped out.
      const double rate = s.game.property_car.GetCarRate(*s.game.property_car.GetCarIndexByName("gtr"), rival.record);
      EXPECT_TRUE(rate >= std::get<double>(row.at("car_score")) + 5 || AnyLevelAtTop(rival.record)) << rate;
      for (int which = 0; which < 4; ++which) {
        EXPECT_GE(Level(rival.record, which), 1);
        EXPECT_LE(Level(rival.record, which), MAX_UPGRADE_LEVLE);
      }
    }
    EXPECT_EQ(positions.size(), 5u) << "five different rows";
  }
}

TEST_F(BoardRivals, ADrawOnThePlayersRowIsDrawnAgain) {
  Prepare(7, 3);
  // RandomInt(1, 7) of 0.3 is 3, of 0 is 1.
  s.engine.ScriptDraws({0.3, 0.3, 0.0});
  events().GetRivals("ev");
  EXPECT_EQ(events().GetRivalData(1, 1, "user_name"), Value{std::string("racer_1")});
}

TEST_F(BoardRivals, ALongBoardGivesRowsOtherThanThePlayersToo) {
  Prepare(50, 17, 1);
  for (int draw = 0; draw < kDraws; ++draw) {
    events().GetRivals("ev");
    std::set<int> positions;
    for (const EventRival& rival : events().PlayerList.at("ev")) positions.insert(PositionOf(rival));
    EXPECT_EQ(positions.size(), 5u);
    EXPECT_FALSE(positions.contains(17));
    EXPECT_FALSE(positions.contains(0));
  }
}

// --- Robots ---

struct RobotCase {
  const char* label;
  int boardRows;  // -1: no board
  Value carLimit;
  Value classLimit;
  int currentCar;
  std::function<bool(const CarRow&)> drives;
};

void PrintTo(const RobotCase& c, std::ostream* os) { *os << c.label; }

class Robots : public EventsTest, public ::testing::WithParamInterface<RobotCase> {};

TEST_P(Robots, AreNamedInRisingNumbersAndDriveTheEventsCar) {
  const RobotCase& c = GetParam();
  PropertyCar& cars = s.game.property_car;
  cars.SetCurCar(c.currentCar);
  events().AddEvent("ev", With(With(GoodEvent(), "car_type_limit", c.carLimit), "car_level_limit", c.classLimit));
  if (c.boardRows >= 0) GiveBoard(events(), "ev", c.boardRows);
  const double playerRate = cars.GetCarRate();

  for (int draw = 0; draw < kDraws; ++draw) {
    events().GetRivals("ev");
    ASSERT_EQ(events().PlayerList.at("ev").size(), 5u);
    int previous = 999;
    for (int n = 1; n <= 5; ++n) {
      const EventRival& robot = *events().GetPlayerInEvent(1, n);
      EXPECT_EQ(events().GetRivalData(1, n, "bRob"), Value{true});
      EXPECT_FALSE(robot.fields.contains("score"));

      const std::string name = std::get<std::string>(robot.fields.at("user_name"));
      ASSERT_TRUE(name.starts_with("Racer")) << name;
      const int number = std::stoi(name.substr(5));
      EXPECT_EQ(name, "Racer" + std::to_string(number));
      EXPECT_GT(number, previous) << "names rise";
      EXPECT_LE(number, previous + 3333);
      previous = number;

      const std::string car = std::get<std::string>(robot.fields.at("car_type"));
      const std::optional<int> index = cars.GetCarIndexByName(car);
      ASSERT_TRUE(index.has_value()) << car;
      EXPECT_TRUE(c.drives(*cars.Row(*index))) << car;
      EXPECT_EQ(robot.fields.at("car_score"), Value{cars.GetCarRate(*index, robot.record)});
      // Within 5 of the player's car, unless the car outrates it as it stands or a level topped out.
      EXPECT_TRUE(std::get<double>(robot.fields.at("car_score")) >= playerRate - 5 || AnyLevelAtTop(robot.record));
    }
  }
}

bool Named(const CarRow& row, std::string_view name) { return row.name == name; }

INSTANTIATE_TEST_SUITE_P(Limits, Robots,
                         ::testing::Values(RobotCase{"no_board_players_car", -1, std::string(), 0.0, 1,
                                                     [](const CarRow& r) { return Named(r, "audi_tt"); }},
                                           RobotCase{"six_rows_players_car", 6, std::string(), 0.0, 5,
                                                     [](const CarRow& r) { return Named(r, "audi"); }},
                                           RobotCase{"empty_board_car_limit", 0, std::string("gtr"), 0.0, 1,
                                                     [](const CarRow& r) { return Named(r, "gtr"); }},
                                           RobotCase{"car_limit_before_class", 6, std::string("porsche"), 3.0, 1,
                                                     [](const CarRow& r) { return Named(r, "porsche"); }},
                                           RobotCase{"class_limit", 6, std::string(), 2.0, 1,
                                                     [](const CarRow& r) { return r.level == 2; }},
                                           RobotCase{"car_naming_nothing_then_class", -1, std::string("none"), 3.0, 1,
                                                     [](const CarRow& r) { return r.level == 3; }},
                                           RobotCase{"class_out_of_range", 6, std::string(), 9.0, 7,
                                                     [](const CarRow& r) { return Named(r, "maserati"); }}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(EventsTest, TheFirstRobotNumberIsAboveNineHundredNinetyNine) {
  events().AddEvent("ev", GoodEvent());
  // RandomInt(1, 3333) of 0 is 1, of the top draw 3333.
  s.engine.ScriptDraws({0.0});
  events().GetRivals("ev");
  EXPECT_EQ(events().GetRivalData(1, 1, "user_name"), Value{std::string("Racer1000")});
}

// --- Reading rivals ---

TEST_F(EventsTest, RivalsNeverDrawnReadAsNothing) {
  events().AddEvent("ev", GoodEvent());
  std::size_t mark = Mark();
  EXPECT_TRUE(IsNothing(events().GetRivalData(1, 1, "user_name")));
  EXPECT_EQ(LogsSince(s, mark).size(), 1u);
  EXPECT_EQ(events().GetPlayerInEvent(1, 1), nullptr);

  events().GetRivals("ev");
  for (const int n : {0, 6}) {
    mark = Mark();
    EXPECT_TRUE(IsNothing(events().GetRivalData(1, n, "user_name"))) << n;
    EXPECT_EQ(LogsSince(s, mark).size(), 1u) << n;
    EXPECT_EQ(events().GetPlayerInEvent(1, n), nullptr) << n;
  }
  EXPECT_EQ(events().GetRivalData(1, 5, "user_name"), events().GetPlayerInEvent(1, 5)->fields.at("user_name"));
}

TEST_F(EventsTest, EveryDrawReplacesTheRivals) {
  events().AddEvent("ev", GoodEvent());
  events().GetRivals("ev");
  const Value first = events().GetRivalData(1, 1, "user_name");
  GiveBoard(events(), "ev", 7);
  events().GetRivals("ev");
  EXPECT_EQ(events().PlayerList.at("ev").size(), 5u);
  EXPECT_NE(events().GetRivalData(1, 1, "user_name"), first) << "board rivals now";
  EXPECT_FALSE(std::get<std::string>(events().GetRivalData(1, 1, "user_name")).starts_with("Racer"));
}

TEST_F(EventsTest, RivalsOfAnUnknownEventAreNotDrawn) {
  const std::size_t mark = Mark();
  events().GetRivals("ghost");
  EXPECT_EQ(LogsSince(s, mark).size(), 1u);
  EXPECT_FALSE(events().PlayerList.contains("ghost"));
}

}  // namespace
}  // namespace racecore::events_test
