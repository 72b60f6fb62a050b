// The level entity's race: the intro cameras and the player's view, the race
// start, the ranking (no car lost, no hole), eliminations and their clock,
// the head-to-head distance, the race's end handled once, one result page, and
// the ending and repair cameras.

#include <algorithm>

#include "race/race_support.h"
#include "scripts/game.h"

namespace racecore::race_test {
namespace {

using View = headless::HeadlessCamera::View;

// Drives the level entity through its graph inputs or by direct calls, then reads the outcome from
// the cars, the race manager, the camera and the journal of host calls. Spawn loads the level and
// fires Init; Begin goes on to RACE_BEGIN and two seconds of frames. Tests that look at the start
// itself therefore begin from Spawn, the others from Begin. A mark taken just before an action
// limits the counted calls to those made after it. The session lives for the whole test, so loops
// load the level again and fetch its cars anew on each pass.
class LevelRaceTest : public RaceTest {
 protected:
  // Level 1 of type 1 in a mode, its grid spawned.
  Level& Spawn(int mode = MODE_NORMAL) {
    TutorialDone(true);
    EXPECT_TRUE(LoadLevel(s, 1, 1));
    // Selecting a level sets the mode from its row, so the override must come after the load. It
    // must also come before Init, which spawns the grid by mode: two cars for MODE_PK, six for
    // MODE_NORMAL.
    info().m_Mode = mode;
    s.FireInput("ent_level", "Init");
    return *LevelOf(s);
  }
  Level& Begin(int mode = MODE_NORMAL) {
    Level& level = Spawn(mode);
    s.FireInput("ent_level", "RACE_BEGIN");
    // Two seconds put the race under way but stay far short of the first elimination at tick 42.
    s.RunSeconds(2);
    return level;
  }
  // The cars by live position, leading first.
  std::vector<Car*> LiveOrder(const Level& level) {
    // Sorts a copy, so the level's own grid order stays as it was. LiveRank comes from the car's
    // object and doesn't depend on m_ranking, which is the value under test.
    std::vector<Car*> cars = level.m_carList;
    std::sort(cars.begin(), cars.end(),
              [](const Car* a, const Car* b) { return a->m_object->LiveRank() < b->m_object->LiveRank(); });
    return cars;
  }
  static std::vector<int> Rankings(const Level& level) {
    std::vector<int> rankings;
    // Reads the places in the order of m_carRankList, so a result of 1 to N proves both the
    // numbers and the sorting of the list.
    for (const Car* car : level.m_carRankList) rankings.push_back(car->m_ranking);
    return rankings;
  }
  static void ExpectOneToN(const Level& level) {
    std::vector<int> expected(level.m_carList.size());
    for (std::size_t k = 0; k < expected.size(); ++k) expected[k] = static_cast<int>(k) + 1;
    EXPECT_EQ(Rankings(level), expected);
    // Sorting both copies by pointer compares them as sets. The places alone would not reveal a
    // listed car that isn't on the grid.
    std::vector<Car*> listed = level.m_carRankList;
    std::vector<Car*> all = level.m_carList;
    std::sort(listed.begin(), listed.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(listed, all) << "every car has exactly one place";
  }
  const headless::HeadlessCamera& Camera() { return s.world.CameraStandIn(); }
  std::size_t Count(std::size_t mark, std::string_view kind, std::string_view name) {
    const std::vector<std::string> names = NamesSince(s, mark, kind);
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
  }
};

TEST_F(LevelRaceTest, TheIntroCamerasFlyTheLevelsTracksWithTheNamedCamera) {
  // The first track is common to the three modes; head-to-head and test drive switch to the _pk
  // variants for the second and third.
  const std::pair<int, std::array<const char*, 3>> cases[] = {
      {MODE_NORMAL, {"camera1_pos", "camera2_pos", "camera3_pos"}},
      {MODE_PK, {"camera1_pos", "camera2_pos_pk", "camera3_pos_pk"}},
      {MODE_TEST, {"camera1_pos", "camera2_pos_pk", "camera3_pos_pk"}},
  };
  for (const auto& [mode, tracks] : cases) {
    SCOPED_TRACE(mode);
    Spawn(mode);
    const char* inputs[] = {"Start_camera_1", "Start_camera_2", "Start_camera_3"};
    for (std::size_t k = 0; k < 3; ++k) {
      s.FireInput("ent_level", inputs[k]);
      EXPECT_EQ(Camera().Current().view, View::Flight);
      EXPECT_EQ(Camera().Current().name, "camera");
      EXPECT_EQ(Camera().Current().positionTrack, tracks[k]);
      std::string target = tracks[k];
      // Swaps only the four characters of "_pos" and keeps any suffix, so "camera2_pos_pk" becomes
      // "camera2_target_pk".
      target.replace(target.find("_pos"), 4, "_target");
      EXPECT_EQ(Camera().Current().targetTrack, target);
      EXPECT_EQ(Camera().Current().speed, 20);
    }
  }
}

TEST_F(LevelRaceTest, ThePlayersCarTakesTheCameraSetting) {
  Spawn();
  // Going from 1 to 0 makes the second pass change the view back, so a car that ignores the input
  // fails at least one pass.
  for (const double mode : {1.0, 0.0}) {
    s.game.config.SetData(Config::CAMERA_MODE, mode);
    s.FireInput("ent_level", "PlayerCamera");
    EXPECT_EQ(BodyOf(s, *PlayerCar(s)).ViewMode(), mode);
  }
}

TEST_F(LevelRaceTest, TheRaceBeginsWithTheHudEveryCarDrivingAndTheStartWear) {
  Level& level = Spawn();
  s.FireInput("ent_level", "RedLight");
  // RedLight is fired before the mark, so the counts below belong to RACE_BEGIN alone. No frame
  // runs before the checks either: the input itself has to do all of this.
  const std::size_t mark = Mark();
  s.FireInput("ent_level", "RACE_BEGIN");
  EXPECT_TRUE(level.m_bRaceBegin);
  EXPECT_EQ(Count(mark, "request", "31"), 1u);
  EXPECT_EQ(Count(mark, "close", "light_box"), 1u);
  EXPECT_EQ(Count(mark, "open window", "Racing_body"), 1u);
  ASSERT_EQ(level.m_carList.size(), 6u);
  for (const Car* car : level.m_carList) EXPECT_TRUE(car->m_bRaceBegin);
  EXPECT_EQ(info().m_damage, 30);
  ExpectOneToN(level);
}

TEST_F(LevelRaceTest, TheFirstTutorialRaceStartsTheBeginnerGraph) {
  for (const bool done : {false, true}) {
    SCOPED_TRACE(done);
    TutorialDone(done);
    ASSERT_TRUE(LoadLevel(s, 1, 1));
    s.FireInput("ent_level", "Init");
    // Changed only after Init, so the grid is spawned for type 1 and just RACE_BEGIN sees type 0.
    info().m_type = 0;
    const std::size_t mark = Mark();
    s.FireInput("ent_level", "RACE_BEGIN");
    // The tutorial's graph is started (or refused with its line while the file is missing).
    const std::vector<std::string> logs = LogsSince(s, mark);
    const bool asked = s.world.IsGraphRunning("eventgraph/tutorial_beginner.xml") ||
                       std::any_of(logs.begin(), logs.end(), [](const std::string& line) {
                         return line.find("tutorial_beginner") != std::string::npos;
                       });
    // If the first pass did start the graph, the reload must have ended it, or the second pass
    // would still find it running.
    EXPECT_EQ(asked, !done);
  }
}

// Finished cars by live position (1 = leading) with their frozen places, and
// the place each live position gets.
struct RankCase {
  const char* name;
  std::vector<std::pair<int, int>> finished;
  std::array<int, 6> placeOfLive;
};

TEST_F(LevelRaceTest, ReRankingLosesNoCarAndLeavesNoHole) {
  // Finished cars settle first, in live order, and the racing cars then fill the free places in
  // live order. With {2, 2} and {4, 2}, live 2 keeps place 2, live 4 moves on to 3, and live 1, 3,
  // 5 and 6 get 1, 4, 5 and 6. With two claims of 6 nothing is free below, so the second claim
  // goes up to 5. Claims of 10 and 0 are clamped to 6 and 1.
  const RankCase cases[] = {
      {"nobody finished", {}, {1, 2, 3, 4, 5, 6}},
      {"finished cars hold the top places", {{1, 1}, {2, 2}}, {1, 2, 3, 4, 5, 6}},
      {"a finisher behind in live order keeps its place", {{3, 1}}, {2, 3, 1, 4, 5, 6}},
      {"a later claim of a taken place gets the next free", {{2, 2}, {4, 2}}, {1, 2, 4, 3, 5, 6}},
      {"eliminated cars stay at the bottom", {{5, 6}, {6, 5}}, {1, 2, 3, 4, 6, 5}},
      {"two claims of the last place", {{1, 6}, {2, 6}}, {6, 5, 1, 2, 3, 4}},
      {"a frozen place out of range is the nearest end", {{1, 10}, {6, 0}}, {6, 2, 3, 4, 5, 1}},
  };
  for (const RankCase& c : cases) {
    SCOPED_TRACE(c.name);
    Level& level = Begin();
    // No frame runs between this and ReRanking, so the live positions used for the expected places
    // can't shift.
    const std::vector<Car*> live = LiveOrder(level);
    ASSERT_EQ(live.size(), 6u);
    for (const auto& [position, place] : c.finished) {
      Car* car = live[static_cast<std::size_t>(position - 1)];
      car->m_bFinish = true;
      car->m_ranking = place;
    }
    level.ReRanking();
    ExpectOneToN(level);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(live[k]->m_ranking, c.placeOfLive[k]) << "live " << k + 1;
  }
}

TEST_F(LevelRaceTest, FirstAndLastPlaceComeFromTheRanking) {
  Level& level = Begin();
  EXPECT_EQ(level.GetFistPlacePlayer(), level.m_carRankList.front());
  EXPECT_EQ(level.GetLastPlacePlayer(), level.m_carRankList.back());
  // With place 9 on a grid of six, no car holds the last place. The lookup must log its line and
  // still return the end of the list, not null.
  level.m_carRankList.back()->m_ranking = 9;
  const std::size_t mark = Mark();
  EXPECT_EQ(level.GetLastPlacePlayer(), level.m_carRankList.back());
  EXPECT_EQ(LogsSince(s, mark), (std::vector<std::string>{"GetLastPlacePlayer:nil!!!!!!"}));
}

TEST_F(LevelRaceTest, AnEliminationTakesTheLastCarStillRacingAndShowsTheNotice) {
  Level& level = Begin(MODE_TAOTAI);
  Car* player = PlayerCar(s);
  std::vector<Car*> out;
  for (int k = 0; k < 3; ++k) {
    level.ReRanking();
    Car* last = nullptr;
    // The list runs from first to last, so the value left after the loop is the rearmost rival
    // still racing, the car Taotai should pick.
    for (Car* car : level.m_carRankList) {
      if (!car->m_bFinish && car != player) last = car;
    }
    // Keep the player ahead of the cars going out.
    if (level.m_carRankList[static_cast<std::size_t>(level.m_carCount - 1)] == player) break;
    level.Taotai();
    out.push_back(last);
    EXPECT_TRUE(last->m_bTaotai);
    // For k = 0, 1, 2 the car out freezes at place 6, 5, 4 and the count drops to 5, 4, 3, so each
    // one takes the lowest place still open.
    EXPECT_EQ(last->m_ranking, 6 - k);
    EXPECT_EQ(level.GetCarNum(), 5 - k);
    ExpectOneToN(level);
  }
  EXPECT_FALSE(level.m_bRaceOver);
  ASSERT_NE(s.game.ui.GetButton("Racing_body", "label_taotai_info"), nullptr);
}

TEST_F(LevelRaceTest, ThePlayerOutEndsTheRaceAndOneCarLeftWins) {
  {
    Level& level = Begin(MODE_TAOTAI);
    Car* player = PlayerCar(s);
    // Sets up the final duel by hand. The other cars are finished and claim place 6; ReRanking
    // spreads such claims upwards, so when a rival leads, the player is the last car still racing
    // and the next to go.
    level.m_carCount = 2;
    for (Car* car : level.m_carList) {
      if (car != player && car != level.GetFistPlacePlayer()) {
        car->m_bFinish = true;
        car->m_ranking = 6;
      }
    }
    level.ReRanking();
    const std::size_t mark = Mark();
    level.Taotai();
    EXPECT_TRUE(level.m_bRaceOver);
    EXPECT_TRUE(player->m_bFinish);
    EXPECT_EQ(Count(mark, "notice", "race_over"), 1u);
    EXPECT_EQ(level.GetCarNum(), 1);
    ExpectOneToN(level);
    level.Taotai();
    EXPECT_EQ(level.GetCarNum(), 1) << "no elimination with one car left";
  }
}

TEST_F(LevelRaceTest, TheEliminationClockShowsTheTipAtTick21AndTakesACarEvery21Ticks) {
  // Spawn and not Begin, because Begin's two seconds of frames would already use up ticks of the
  // clock.
  Level& level = Spawn(MODE_TAOTAI);
  s.FireInput("ent_level", "RACE_BEGIN");
  // A frame just over a second is one tick of the clock.
  std::vector<int> outAt;
  for (int tick = 1; tick <= 84; ++tick) {
    const int before = level.GetCarNum();
    // The surplus of 0.01 s adds up to only 0.84 s over 84 frames, so even a clock that carries it
    // over gains no extra tick.
    s.Frame(1.01);
    if (tick == 20) {
      EXPECT_FALSE(level.m_bTaotaiBegin);
    }
    if (tick == 21) {
      EXPECT_TRUE(level.m_bTaotaiBegin);
    }
    if (tick == 22) {
      // The countdown loses one per tick: 19 at tick 22 reaches 0 at tick 41, and the car goes out
      // on the next tick.
      EXPECT_EQ(info().m_taoTaiTimer, 19);
    }
    if (tick == 41) {
      EXPECT_EQ(info().m_taoTaiTimer, 0);
    }
    if (level.GetCarNum() < before) outAt.push_back(tick);
  }
  // The first car leaves 21 ticks after the tip at tick 21, and the others follow at the same
  // interval.
  EXPECT_EQ(outAt, (std::vector<int>{42, 63, 84}));
  ExpectOneToN(level);
}

TEST_F(LevelRaceTest, TheHeadToHeadDistanceIsNegativeBehindAndKeptWithoutAnOpponent) {
  Level& level = Begin(MODE_PK);
  Car* player = PlayerCar(s);
  ASSERT_EQ(level.m_carList.size(), 2u);
  s.RunSeconds(1);
  // Who leads after three seconds isn't fixed, so the expected sign is taken from the player's
  // current rank.
  if (player->GetRanking() >= 2) {
    EXPECT_LT(info().m_pkDist, 0);
  } else {
    EXPECT_GT(info().m_pkDist, 0);
  }
  // The opponent out of the race: the distance stays.
  for (Car* car : level.m_carList) {
    if (car != player) car->Taotai();
  }
  // Read before another frame runs, so it is the last distance measured with the opponent still
  // racing. The exact comparison below holds only if later frames leave the value alone.
  const double kept = info().m_pkDist;
  s.RunSeconds(1);
  EXPECT_EQ(info().m_pkDist, kept);
}

TEST_F(LevelRaceTest, TheRaceIsOverOnceAndOpensOneResultPage) {
  Level& level = Begin();
  s.RunSeconds(3);
  const std::size_t mark = Mark();
  level.Event_RaceOver(Value{});
  const double timer = info().m_raceTimer;
  EXPECT_GT(timer, 0);
  EXPECT_TRUE(level.m_bRaceOver);
  s.RunSeconds(1);
  // The end is now reported twice more, by input and by direct call. The mark lies before the
  // first report, so the counts below cover all three.
  s.FireInput("ent_level", "RACE_OVER");
  level.Event_RaceOver(Value{});
  EXPECT_EQ(info().m_raceTimer, timer) << "scored once";
  EXPECT_EQ(Count(mark, "notice", "race_over"), 1u);
  EXPECT_EQ(Count(mark, "close", "Racing_body"), 1u);
  level.Event_ShowOver(Value{});
  s.FireInput("ent_level", "ShowOver");
  EXPECT_EQ(Count(mark, "open window", "tip_endinf"), 1u);
  // With the direct result flag unset, ShowOver stops at tip_endinf; the next test sets the flag.
  EXPECT_EQ(Count(mark, "open window", "page_winlose"), 0u);
}

TEST_F(LevelRaceTest, WithTheDirectResultFlagShowOverOpensTheResultPage) {
  s.game.channel.m_bdian = true;
  Begin();
  const std::size_t mark = Mark();
  s.FireInput("ent_level", "ShowOver");
  EXPECT_EQ(NamesSince(s, mark, "open window"), (std::vector<std::string>{"page_winlose"}));
}

TEST_F(LevelRaceTest, RemovingTheAiCarsEliminatesThemAndKeepsTheRanking) {
  Level& level = Begin();
  s.FireInput("ent_level", "RemoveAICars");
  // Comparing the two flags checks both directions: every AI car is out and the player's car is
  // not.
  for (const Car* car : level.m_carList) EXPECT_EQ(car->m_bTaotai, car->m_bIsAI);
  EXPECT_TRUE(s.world.GroupMembers("AI").empty());
  level.ReRanking();
  ExpectOneToN(level);
}

TEST_F(LevelRaceTest, TheEndingCameraFliesExceptInAnEliminationRace) {
  for (const int mode : {MODE_NORMAL, MODE_TAOTAI}) {
    SCOPED_TRACE(mode);
    Begin(mode);
    // Counted right before the input, so the elimination case needs no knowledge of which view the
    // race was in.
    const int views = Camera().ViewChanges();
    s.FireInput("ent_level", "Start_camera_over");
    if (mode == MODE_TAOTAI) {
      EXPECT_EQ(Camera().ViewChanges(), views);
    } else {
      EXPECT_EQ(Camera().Current().positionTrack, "camera_over_pos");
      EXPECT_EQ(Camera().Current().targetTrack, "camera_over_target");
    }
  }
}

TEST_F(LevelRaceTest, TheRepairCameraLaysThePlayerOnItsStartPointWithoutNos) {
  Level& level = Begin();
  Car* player = PlayerCar(s);
  // Set by hand so that the 0 below can only come from StartFixCamera.
  player->m_NosState = 1;
  const std::size_t mark = Mark();
  level.StartFixCamera();
  EXPECT_EQ(player->m_NosState, 0);
  EXPECT_EQ(Camera().Current().positionTrack, "camera_fix_pos");
  EXPECT_EQ(Camera().Current().targetTrack, "camera_fix_target");
  const std::vector<std::string> blur = NamesSince(s, mark, "motion blur");
  ASSERT_FALSE(blur.empty());
  // Only the last blur call counts; earlier ones may start it as long as it ends stopped.
  EXPECT_EQ(blur.back(), "StopMotionBlur");
}

}  // namespace
}  // namespace racecore::race_test
