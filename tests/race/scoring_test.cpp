// Scoring a race: stars by mode, bonus goals and the helmet, points and cash
// with their rounding, the level and city records, streaks and the wallet's
// stars, event and LAN results, and the car's health. The race manager is
// scored directly, with a player car that has finished at a given place.

#include <algorithm>
#include <cmath>

#include "race/race_support.h"
#include "scripts/game.h"
#include "scripts/game_data_check.h"

namespace racecore::race_test {
namespace {

class ScoringTest : public RaceTest {
 protected:
  ScoringTest() {
    TutorialDone(true);
    m_player.m_name = "audi_tt";
    m_player.m_typeNum = 1;
    m_player.m_carRate = 73.9;
    m_player.m_bFinish = true;
  }

  // A fresh race on a level: the race manager's reset, the player car set.
  void Race(int type, int index) {
    info().SelectLevel(type, index);
    info().Init(m_level);
    info().SetPlayer(&m_player);
  }
  // The race ends with the player at a place after `time` seconds.
  void Finish(int rank, double time = 60) {
    m_player.m_ranking = rank;
    m_mark = Mark();
    info().FinishGame(time);
  }
  LevelRecord& Record(int type, int index) { return *s.game.record_level.GetRecord(type, index); }
  std::size_t Count(std::string_view kind, std::string_view name) const {
    const std::vector<std::string> names = NamesSince(s, m_mark, kind);
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
  }
  // The parameter of the last notice of a name since the finish.
  std::string Notice(std::string_view name) const {
    std::string param;
    for (const HostCall& call : CallsSince(s, m_mark)) {
      if (call.kind == "notice" && call.name == name) param = ValueText(call.param);
    }
    return param;
  }
  int RaceOverAchievements() const {
    int count = 0;
    for (const auto& [name, times] : s.game.levelinfo.m_achvList) count += name.starts_with("AR_RACEOVER") ? 1 : 0;
    return count;
  }
  void SetLap(double seconds) { info().m_timeLap = Set_protection(seconds); }

  Level m_level{s.game};
  Car m_player{s.game};
  std::size_t m_mark = 0;
};

// --- Stars and points ---

TEST_F(ScoringTest, PlacesOneToFourGiveThreeToNoStarsAndTheirPoints) {
  struct Case {
    int rank;
    int stars;
    double points;
    std::string_view achievement;
  };
  const Case cases[] = {{1, 3, 320, AR_RACEOVER_CHAMPION},
                        {2, 2, 160, AR_RACEOVER_WIN},
                        {3, 1, 80, AR_RACEOVER_WIN},
                        {4, 0, 40, AR_RACEOVER_BASIC}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    Race(1, 1);
    Record(1, 1) = LevelRecord{};
    Finish(c.rank);
    EXPECT_EQ(info().m_raceRank, c.rank);
    EXPECT_EQ(info().m_raceRate, c.stars);
    EXPECT_EQ(info().m_racePoint, c.points);
    EXPECT_EQ(info().m_achvList.count(std::string(c.achievement)), 1u);
    EXPECT_EQ(RaceOverAchievements(), 1);
  }
}

TEST_F(ScoringTest, AFourthPlaceRaisesTheLossStreakAndClearsTheWinStreak) {
  RecordRacer& racer = s.game.record_racer;
  Race(1, 1);
  Finish(1);
  Race(1, 1);
  Finish(2);
  EXPECT_EQ(racer.m_win_count, 2);
  EXPECT_EQ(racer.m_lose_count, 0);
  Race(1, 1);
  Finish(4);
  EXPECT_EQ(racer.m_win_count, 0);
  EXPECT_EQ(racer.m_lose_count, 1);
  Race(1, 1);
  Finish(5);
  EXPECT_EQ(racer.m_lose_count, 2);
  EXPECT_EQ(info().m_raceRate, 0);
}

TEST_F(ScoringTest, StarsOfHeadToHeadAndTimeTrialFollowTheLevelsThresholds) {
  // Level 1-4 (head-to-head): distances 200, 70, 0; level 1-2 (time trial): 59, 68, 80 s.
  struct Case {
    int index;
    int mode;
    double time;
    double dist;
    int stars;
  };
  const Case cases[] = {
      {4, MODE_PK, 60, -5, 0},      {4, MODE_PK, 60, 0, 0},     {4, MODE_PK, 60, 0.5, 1},
      {4, MODE_PK, 60, 70, 1},      {4, MODE_PK, 60, 71, 2},    {4, MODE_PK, 60, 201, 3},
      {2, MODE_TIMING, 58.9, 0, 3}, {2, MODE_TIMING, 59, 0, 2}, {2, MODE_TIMING, 79.9, 0, 1},
      {2, MODE_TIMING, 80, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + NumberText(c.time) + " " + NumberText(c.dist));
    info().SelectLevel(1, c.index);
    ASSERT_EQ(info().m_Mode, c.mode);
    EXPECT_EQ(info().GetStarRate(c.mode, 1, c.time, c.dist), c.stars);
  }
  EXPECT_EQ(info().GetStarRate(MODE_SPECIFIC, 7, 0, 0), 0);
  EXPECT_EQ(info().GetStarRate(MODE_TAOTAI, 2, 0, 0), 2);
  // No rank at all is no better than first.
  EXPECT_EQ(info().GetStarRate(MODE_NORMAL, 0, 0, 0), 3);
}

TEST_F(ScoringTest, TestDrivePointsCountNewStarsAndQuarterOnRaceTypeZero) {
  // The first test drive: every star is new, and race type 0 quarters the points.
  Race(0, 1);
  info().m_pkDist = 301;
  Finish(1);
  EXPECT_EQ(info().m_raceRate, 3);
  EXPECT_EQ(info().m_racePoint, 120);
  EXPECT_EQ(Record(0, 1).star, 0);
  // Replayed: the record still has no stars, so the points are the same.
  Race(0, 1);
  info().m_pkDist = 301;
  Finish(1);
  EXPECT_EQ(info().m_racePoint, 120);

  // A test drive at 3 stars on a level of type 1 (80 a star): 80 x (0.2 x 3),
  // a hair above 48, is 48.
  info().SelectLevel(1, 1);
  info().m_Mode = MODE_TEST;
  LevelRecord three;
  three.star = 3;
  EXPECT_EQ(info().GetGamePoint(three, 3), 48);
}

TEST_F(ScoringTest, EventPointsGoByTheCurrentCarsClass) {
  const std::vector<int> classTwo = s.game.property_car.GetCarIndexesByRank(2);
  ASSERT_FALSE(classTwo.empty());
  s.game.property_car.SetCurCar(classTwo.front());
  const double points[] = {50, 100, 200, 300};
  for (int rate = 0; rate <= 3; ++rate) EXPECT_EQ(info().GetEventGamePoint(rate), points[rate]) << rate;
}

TEST_F(ScoringTest, AirTimeGivesFivePointsASecondAndTwoInATestDrive) {
  Race(1, 1);
  info().m_achvList = {{std::string(AR_FLY_TIME), 2.5}};
  EXPECT_DOUBLE_EQ(info().GetAchvPointTotal(), 12.5);
  info().m_Mode = MODE_TEST;
  EXPECT_DOUBLE_EQ(info().GetAchvPointTotal(), 5);
  // 10-point achievements are 4 each in a test drive.
  info().m_achvList = {{std::string(AR_FLY), 2}};
  EXPECT_DOUBLE_EQ(info().GetAchvPointTotal(), 8);
}

TEST_F(ScoringTest, TheTotalRoundsUpOnceAndPaysItsCashWithTheVipBonus) {
  struct Case {
    int vip;
    double cash;
  };
  // 1st on level 1-1: 320 star points; VIP 1's bonus is 0.4 of it.
  for (const Case c : {Case{0, 320}, Case{1, 448}}) {
    SCOPED_TRACE(c.vip);
    s.game.currency.m_vip_lv = c.vip;
    Race(1, 1);
    const double before = s.game.currency.GetCash();
    Finish(1);
    EXPECT_EQ(info().m_racePointTotal, 320);
    EXPECT_EQ(info().m_raceGoldTotal, 320);
    EXPECT_EQ(s.game.currency.GetCash() - before, c.cash);
  }
  // A fraction of achievement points rounds the total up: 40 + 12.5.
  s.game.currency.m_vip_lv = 0;
  Race(1, 1);
  info().m_achvList = {{std::string(AR_FLY_TIME), 2.5}};
  Finish(4);
  EXPECT_EQ(info().m_racePointTotal, 53);
}

// --- Bonus goals and the helmet ---

TEST_F(ScoringTest, OneCleanLapReachesBothGoalsAndTheHelmetOnlyTheFirstTime) {
  // Level 1-1: goal 4 one AR_PERFECT_ROUND, no goal 5.
  Race(1, 1);
  info().AddAchv(AR_PERFECT_ROUND);
  Finish(4);
  EXPECT_TRUE(info().m_bStar4);
  EXPECT_TRUE(info().m_bStar5);
  EXPECT_TRUE(info().m_bArmet);
  EXPECT_TRUE(info().m_bNewArmet);
  EXPECT_EQ(Record(1, 1).helmet, 1);
  EXPECT_EQ(info().m_achvList.count(std::string(AR_GOLD_ARMET)), 1u);
  EXPECT_EQ(info().FindRaceAchv(AR_GOLD_ARMET)->point, 160);
  // A lost race still reaches them: 40 for the stars, 10 for the lap, 160 for the helmet.
  EXPECT_EQ(info().m_racePointTotal, 210);
  // A lost race sends nothing after the helmet.
  EXPECT_EQ(info().m_event.name, "add_helmet");
  EXPECT_EQ(info().m_event.value, 1);

  Race(1, 1);
  info().AddAchv(AR_PERFECT_ROUND);
  Finish(1);
  EXPECT_TRUE(info().m_bArmet);
  EXPECT_FALSE(info().m_bNewArmet);
  EXPECT_EQ(info().m_achvList.count(std::string(AR_GOLD_ARMET)), 0u);
  // The one event table: the win's sends set name and mode, the value stays.
  EXPECT_EQ(info().m_event.name, "allstar");
  EXPECT_EQ(info().m_event.mode, MODE_NORMAL);
  EXPECT_EQ(info().m_event.value, 1);
}

TEST_F(ScoringTest, EachGameSetsTheHelmetsPointsInItsOwnTable) {
  Session other;
  other.Boot();
  Race(1, 1);
  Finish(1);
  other.game.levelinfo.SelectLevel(1, 5);
  other.game.levelinfo.GetAchvPointTotal();
  EXPECT_EQ(other.game.levelinfo.FindRaceAchv(AR_GOLD_ARMET)->point, 200);
  EXPECT_EQ(info().FindRaceAchv(AR_GOLD_ARMET)->point, 160);
}

TEST_F(ScoringTest, TwoGoalsNeedBothForTheHelmetAndAnEmptyGoalIsNone) {
  // Level 1-6: one AR_SAFE_DRIVE and one AR_PERFECT_RACE.
  Race(1, 6);
  info().AddAchv(AR_SAFE_DRIVE);
  Finish(1);
  EXPECT_TRUE(info().m_bStar4);
  EXPECT_FALSE(info().m_bStar5);
  EXPECT_FALSE(info().m_bArmet);
  Race(1, 6);
  info().AddAchv(AR_SAFE_DRIVE);
  info().AddAchv(AR_PERFECT_RACE);
  Finish(1);
  EXPECT_TRUE(info().m_bArmet);
  EXPECT_TRUE(info().m_bNewArmet);
  // Level 1-2 has no goals: whatever was earned, no goal and no helmet.
  Race(1, 2);
  info().AddAchv(AR_PERFECT_ROUND);
  Finish(1);
  EXPECT_FALSE(info().m_bStar4);
  EXPECT_FALSE(info().m_bStar5);
  EXPECT_FALSE(info().m_bArmet);
}

TEST_F(ScoringTest, EveryLevelsGoalsCanBeEarnedInItsMode) {
  std::vector<std::string> lines;
  EXPECT_EQ(CheckLevelData(ExlLevelData(), [&](std::string_view line) { lines.emplace_back(line); }), 0);
  EXPECT_TRUE(lines.empty());

  LevelRow elimination = ExlLevelData()[0];
  elimination.m_Mode = MODE_TAOTAI;
  elimination.m_star5 = AR_PERFECT_RACE;
  LevelRow unknown = ExlLevelData()[0];
  unknown.m_star4 = "AR_NOTHING";
  LevelRow normal = ExlLevelData()[0];
  normal.m_Mode = MODE_NORMAL;
  normal.m_star5 = AR_GOOD_RUSH;
  const LevelRow rows[] = {elimination, unknown, normal};
  EXPECT_EQ(CheckLevelData(rows, [&](std::string_view line) { lines.emplace_back(line); }), 2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("AR_PERFECT_RACE can't be earned in an elimination race"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("AR_NOTHING is no race achievement"), std::string::npos) << lines[1];
}

// --- Records, streaks and the wallet ---

TEST_F(ScoringTest, TheCityRecordTakesOnlyBetterLapsOfThirtySecondsOrMoreOutsideTestDrives) {
  s.game.channel.m_bGooglePlus = true;
  CityRecord& london = *s.game.record_level.GetCityRecord("london");
  RankEntry& board = s.game.record_ranking.m_rank_data.at("london");
  const auto& posted = s.bridge.RankingStandIn().PostedScores();
  struct Case {
    int type;
    int index;
    double lap;
    double record;
    std::size_t posts;
  };
  const Case cases[] = {
      {1, 1, 29.9, 0, 0},         // too short
      {1, 1, 32.001, 32.001, 1},  // posted in whole milliseconds
      {1, 1, 33, 32.001, 1},      // slower
      {1, 1, 30, 30, 2},          // better, at the limit
      {0, 3, 30.5, 30, 2},        // a test drive in London never sets it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NumberText(c.lap));
    board.update = false;
    Race(c.type, c.index);
    SetLap(c.lap);
    Finish(2);
    EXPECT_DOUBLE_EQ(london.time, c.record);
    EXPECT_EQ(posted.size(), c.posts);
    EXPECT_EQ(board.update, c.posts > 0 && london.time == c.lap);
  }
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].score, 32001);
  EXPECT_EQ(posted[1].score, 30000);
  EXPECT_EQ(posted[0].board, *s.game.leaderboard_data.GetId("london"));
  EXPECT_EQ(london.car, "audi_tt");

  // Without the store's game service nothing is posted, the record is still kept.
  s.game.channel.m_bGooglePlus = false;
  Race(1, 1);
  SetLap(31);
  london.time = 0;
  Finish(1);
  EXPECT_EQ(london.time, 31);
  EXPECT_EQ(posted.size(), 2u);
}

TEST_F(ScoringTest, TheLevelRecordKeepsTheBestOfEachAndNoUnreachedSplit) {
  Race(1, 2);  // a time trial
  info().time_point_1 = 20;
  info().time_point_2 = 40;
  Finish(1, 58);
  LevelRecord& record = Record(1, 2);
  EXPECT_TRUE(record.win);
  EXPECT_EQ(record.time, 58);
  EXPECT_EQ(record.rank, 1);
  EXPECT_EQ(record.time_point[0], 20);
  EXPECT_EQ(record.time_point[1], 40);
  EXPECT_EQ(record.play, 1);

  // Slower, with a better second split and no third: the bests stay.
  Race(1, 2);
  info().time_point_1 = 21;
  info().time_point_2 = 39;
  Finish(1, 60);
  EXPECT_EQ(record.time, 58);
  EXPECT_EQ(record.time_point[0], 20);
  EXPECT_EQ(record.time_point[1], 39);
  EXPECT_EQ(record.time_point[2], 0);
  EXPECT_EQ(record.play, 2);

  // A race that reached no split point at all leaves every split.
  Race(1, 2);
  Finish(1, 57);
  EXPECT_EQ(record.time, 57);
  EXPECT_EQ(record.time_point[0], 20);
  EXPECT_EQ(record.time_point[1], 39);

  // A lost race changes neither time nor rank.
  Race(1, 2);
  Finish(1, 90);
  EXPECT_EQ(info().m_raceRate, 0);
  EXPECT_EQ(record.time, 57);
  EXPECT_EQ(record.play, 4);
}

TEST_F(ScoringTest, AHeadToHeadRecordKeepsTheLongestLead) {
  LevelRecord& record = Record(1, 4);
  for (const double lead : {250.0, 220.0, 260.0}) {
    Race(1, 4);
    info().m_pkDist = lead;
    Finish(1);
  }
  EXPECT_EQ(record.distance, 260);
  EXPECT_EQ(record.rank, 1);
  EXPECT_EQ(info().m_event.name, "new_record");
  EXPECT_EQ(info().m_event.mode, MODE_PK);
  // Behind at the end: no stars, and the lead stays.
  Race(1, 4);
  info().m_pkDist = -30;
  Finish(2);
  EXPECT_EQ(info().m_raceRate, 0);
  EXPECT_EQ(record.distance, 260);
}

TEST_F(ScoringTest, TheWalletGetsOnlyStarsAboveTheLevelsBest) {
  Currency& wallet = s.game.currency;
  struct Case {
    int rank;
    double added;
    double best;
  };
  const Case cases[] = {{3, 1, 1}, {3, 0, 1}, {1, 2, 3}, {2, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    Race(1, 1);
    const double before = wallet.GetStar();
    wallet.m_event = ProgressEvent{};
    Finish(c.rank);
    EXPECT_EQ(wallet.GetStar() - before, c.added);
    EXPECT_EQ(Record(1, 1).star, c.best);
    if (c.added > 0) {
      EXPECT_EQ(wallet.m_event.name, "add_star");
      EXPECT_EQ(wallet.m_event.value, c.added);
    }
  }
  // Race type 0 never records stars, and before the beginner tutorial none are added.
  Race(0, 1);
  info().m_pkDist = 301;
  Finish(1);
  EXPECT_EQ(Record(0, 1).star, 0);
  TutorialDone(false);
  Race(1, 2);
  const double before = wallet.GetStar();
  Finish(1, 50);
  EXPECT_EQ(wallet.GetStar(), before);
  EXPECT_EQ(Record(1, 2).star, 0);
}

TEST_F(ScoringTest, AScoredRaceSavesOnceAndReportsCityRankAndTime) {
  const int finishes = s.game.record_racer.m_finish_count;
  Race(1, 1);
  Finish(2, 40.5);
  EXPECT_EQ(Count("save", "SaveGameState"), 1u);
  EXPECT_EQ(Notice("quandor_race_over"), "london_2_40.5");
  EXPECT_EQ(s.game.record_racer.m_finish_count, finishes + 1);
  EXPECT_EQ(info().m_raceTimer, 40.5);
  EXPECT_FALSE(info().m_bNewRecord);
}

TEST_F(ScoringTest, ARaceWithoutAPlayerCarPaysNothing) {
  Race(1, 1);
  info().SetPlayer(nullptr);
  const double cash = s.game.currency.GetCash();
  m_mark = Mark();
  info().FinishGame(50);
  EXPECT_EQ(s.game.currency.GetCash(), cash);
  EXPECT_EQ(Record(1, 1).play, 0);
  EXPECT_EQ(Count("save", "SaveGameState"), 0u);
  EXPECT_EQ(LogsSince(s, m_mark).size(), 1u);
}

// --- Event and LAN races ---

class EventScoringTest : public ScoringTest {
 protected:
  EventScoringTest() {
    s.game.events_manager.BeginAddEvent();
    s.game.events_manager.AddEvent("cup_7", events_test::GoodEvent());
  }
  EventRecord& Event() { return *s.game.record_event.GetRecord("cup_7"); }
  const std::vector<std::pair<std::string, ServiceRecord>>& Uploads() { return s.bridge.TournamentStandIn().Results(); }
};

TEST_F(EventScoringTest, TheFirstResultIsTheBestAndASlowerOneUploadsTheStoredBest) {
  const int played = s.game.record_event.historyPlay;
  const LevelRecord career = Record(0, 1);
  const int finishes = s.game.record_racer.m_finish_count;
  const int wins = s.game.record_racer.m_win_count;
  Race(-1, 1);
  ASSERT_TRUE(info().m_bEventGame);
  info().AddAchv(AR_PERFECT_ROUND);
  SetLap(40);
  Finish(2, 100.5);
  EXPECT_EQ(s.game.record_event.historyPlay, played + 1);
  EXPECT_EQ(Event().score, 100500);
  EXPECT_EQ(Event().car_type, "audi_tt");
  EXPECT_EQ(Event().car_score, Value{73.9});
  EXPECT_FALSE(Event().bNew);
  EXPECT_TRUE(info().m_bNewEventRecord.at("cup_7"));
  EXPECT_EQ(Notice("event_result"), "2");
  ASSERT_EQ(Uploads().size(), 1u);
  EXPECT_EQ(Uploads()[0].second.at("score"), Value{100500.0});
  // 2 stars in a class-1 car: 50 x 1 x 2, and 10 for the clean lap.
  EXPECT_EQ(info().m_raceRate, 2);
  EXPECT_EQ(info().m_racePoint, 100);
  EXPECT_EQ(info().m_racePointTotal, 110);
  EXPECT_EQ(Count("save", "SaveGameState"), 1u);
  // No bonus goals, level record, streaks, city lap or finish count.
  EXPECT_FALSE(info().m_bStar4);
  EXPECT_FALSE(info().m_bArmet);
  EXPECT_EQ(Record(0, 1).play, career.play);
  EXPECT_EQ(s.game.record_racer.m_finish_count, finishes);
  EXPECT_EQ(s.game.record_racer.m_win_count, wins);
  EXPECT_EQ(s.game.record_level.GetCityRecord("london")->time, 0);

  Race(-1, 1);
  Finish(1, 120);
  EXPECT_EQ(Event().score, 100500);
  EXPECT_FALSE(info().m_bNewEventRecord.at("cup_7"));
  ASSERT_EQ(Uploads().size(), 2u);
  EXPECT_EQ(Uploads()[1].second.at("score"), Value{100500.0});
  EXPECT_EQ(info().m_raceRate, 3);
}

TEST_F(EventScoringTest, AnEventWithoutItsRecordKeepsAndUploadsNoScoreButPays) {
  Race(-1, 1);
  s.game.record_event.event_list.clear();
  const double cash = s.game.currency.GetCash();
  Finish(1, 90);
  EXPECT_TRUE(Uploads().empty());
  EXPECT_EQ(info().m_raceRate, 3);
  EXPECT_EQ(s.game.currency.GetCash() - cash, 150);
  std::size_t lines = 0;
  for (const std::string& line : LogsSince(s, m_mark)) lines += line.find("no record of event") != std::string::npos;
  EXPECT_EQ(lines, 1u);
}

TEST_F(ScoringTest, ALanRaceSendsOnlyItsProgressEvent) {
  RoomRecord room;
  room.mode = MODE_NORMAL;
  room.track = 1;
  room.trafic = TRAFIC_NORMAL;
  ASSERT_TRUE(info().SelectOnlineLevel(room));
  info().Init(m_level);
  info().SetPlayer(&m_player);
  const double cash = s.game.currency.GetCash();
  const double stars = s.game.currency.GetStar();
  Finish(1, 50);
  EXPECT_EQ(info().m_event.name, "langame");
  EXPECT_EQ(info().m_event.mode, MODE_NORMAL);
  EXPECT_EQ(s.game.currency.GetCash(), cash);
  EXPECT_EQ(s.game.currency.GetStar(), stars);
  EXPECT_EQ(Count("save", "SaveGameState"), 0u);
  EXPECT_TRUE(info().m_achvList.empty());
}

// --- Car health ---

TEST_F(ScoringTest, CarHealthIsBrokenAtNoLifeNeedsFixingBelowHalfAndElseGood) {
  Race(1, 1);
  const double full = s.game.property_car.Row(1)->max_life;
  CarRecord& car = *s.game.record_car.GetRecord(1);
  struct Case {
    double life;
    int state;
  };
  for (const Case c : {Case{0, 1}, Case{full * 0.25, 2}, Case{full * 0.5 - 1, 2}, Case{full * 0.5, 3}, Case{full, 3}}) {
    car.life = c.life;
    EXPECT_EQ(info().GetCarHealthState(), c.state) << c.life;
  }
  EXPECT_EQ(CAR_STATE_INFO[0].info, "car_state_broken");
  EXPECT_EQ(CAR_STATE_INFO[3].info, "car_state_fixing");
}

TEST(CarClassAndRating, ShowsTheClassLetterAndTheRatingFlooredToOneDecimal) {
  EXPECT_EQ(CarClassAndRating(1, 73.96), "C 73.9");
  EXPECT_EQ(CarClassAndRating(2, 152.3), "B 152.3");
  EXPECT_EQ(CarClassAndRating(3, 200), "A 200");
  EXPECT_EQ(CarClassAndRating(4, 99.99), "S 99.9");
  EXPECT_EQ(CarClassAndRating(0, 50.05), "50");
}

}  // namespace
}  // namespace racecore::race_test
