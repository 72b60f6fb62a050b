// Race control: starting, pausing, resuming, restarting and stopping a race,
// the host calls each makes before and after the beginner tutorial, the race
// reset at a level's start, and the references that go with the scene.

#include "entity/level.h"
#include "race/race_support.h"
#include "scripts/block_car_data.h"
#include "scripts/game.h"
#include "scripts/player/car.h"

namespace racecore::race_test {
namespace {

// Lines before, the traffic pool's reset lines of a city (one per traffic
// type), lines after.
std::vector<std::string> WithTrafficReset(std::vector<std::string> before, std::string_view city,
                                          const std::vector<std::string>& after) {
  // The reset lines follow the order of BlockVehicleTypes(city). Callers compare the complete list
  // for equality, so a change in that order or in the wording fails them.
  for (const std::string_view type : BlockVehicleTypes(city)) {
    before.push_back("block_car_mgr:reset count of " + std::string(type) + " 0");
  }
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

using ControlTest = RaceTest;

// Runs the same start twice, first with the tutorial open, then done. HostCallsSince returns every
// host call after the mark, so an extra call or a changed order fails the test as well as a
// missing one.
TEST_F(ControlTest, StartLevelLoadsTheCitysSceneWithItsColourGradeAndResumesOnlyAfterTheTutorial) {
  info().SelectLevel(1, 1);
  for (const bool done : {false, true}) {
    SCOPED_TRACE(done ? "tutorial done" : "tutorial not done");
    TutorialDone(done);
    const std::size_t mark = Mark();
    info().StartLevel();
    std::vector<std::string> expected{"load level scene/levels/london/london.lv",
                                      "color grade scene/textures/filter/london.tga", "color grade on off"};
    // Request 14 goes out before the level load, so it belongs at the front of the list.
    if (done) expected.insert(expected.begin(), "request 14");
    EXPECT_EQ(HostCallsSince(s, mark), expected);
  }
}

// The setting has to be on before StartLevel, which passes it on to the host. Together with the
// test above, which leaves the setting alone and sees the grade off, this covers both states.
TEST_F(ControlTest, TheColourGradeFollowsTheFilterSetting) {
  info().SelectLevel(2, 1);
  s.game.config.SetData(Config::COLOR_FILTER, true);
  info().StartLevel();
  EXPECT_EQ(s.bridge.ColorGrade(), "scene/textures/filter/hawaii.tga");
  EXPECT_TRUE(s.bridge.IsColorGradeOn());
}

// There is no SelectLevel here on purpose. The start must leave the host without a load and write
// at least one log line, whose wording is left open.
TEST_F(ControlTest, StartLevelWithoutASelectionLoadsNothing) {
  const std::size_t mark = Mark();
  info().StartLevel();
  EXPECT_TRUE(NamesSince(s, mark, "load level").empty());
  EXPECT_FALSE(LogsSince(s, mark).empty());
}

// The world freezes and thaws in both passes; only the requests depend on the tutorial, 13 for the
// pause and 14 for the resume. The colour grade file is sent again on each resume, tutorial or
// not.
TEST_F(ControlTest, PauseAndResumeFreezeTheWorldAndTellTheHostOnlyAfterTheTutorial) {
  info().SelectLevel(1, 1);
  for (const bool done : {false, true}) {
    SCOPED_TRACE(done ? "tutorial done" : "tutorial not done");
    TutorialDone(done);
    std::size_t mark = Mark();
    info().PauseGame();
    EXPECT_TRUE(s.world.IsPaused());
    EXPECT_EQ(NamesSince(s, mark, "request"), done ? std::vector<std::string>{"13"} : std::vector<std::string>{});

    // A fresh mark keeps the pause's 13 out of the list checked for the resume.
    mark = Mark();
    info().ResumeGame();
    EXPECT_FALSE(s.world.IsPaused());
    EXPECT_EQ(NamesSince(s, mark, "request"), done ? std::vector<std::string>{"14"} : std::vector<std::string>{});
    EXPECT_EQ(NamesSince(s, mark, "color grade"), std::vector<std::string>{"scene/textures/filter/london.tga"});
  }
}

// A level is selected but no scene is loaded, so there is no car to set the tilt on. The missing
// car costs only that step: the world is still resumed exactly once.
TEST_F(ControlTest, ResumeWithoutAPlayerCarSkipsTheTiltWithOneLine) {
  info().SelectLevel(1, 1);
  const std::size_t mark = Mark();
  info().ResumeGame();
  EXPECT_EQ(LogsSince(s, mark), std::vector<std::string>{"levelinfo ResumeGame: no player car, tilt not set"});
  EXPECT_EQ(NamesSince(s, mark, "resume world").size(), 1u);
}

// The tutorial is marked done because that is the state in which PauseGame and ResumeGame send 13
// and 14. With it open, the empty request list would prove nothing.
TEST_F(ControlTest, ATutorialPauseSendsNoPauseOrResumeCode) {
  TutorialDone(true);
  const std::size_t mark = Mark();
  info().TutorialPause();
  EXPECT_TRUE(s.world.IsPaused());
  EXPECT_TRUE(info().m_bTutorialPause);
  info().TutorialResume();
  EXPECT_FALSE(s.world.IsPaused());
  EXPECT_FALSE(info().m_bTutorialPause);
  EXPECT_TRUE(NamesSince(s, mark, "request").empty());
}

// The race is paused first, so the restart has to resume the world as well as unload the level.
// Without that step the next race would start in a frozen world. The host calls are compared in
// their exact order.
TEST_F(ControlTest, RestartUnloadsAndTheNextStartLoadsTheSameLevel) {
  info().SelectLevel(1, 10);
  TutorialDone(true);
  info().StartLevel();
  info().PauseGame();
  std::size_t mark = Mark();
  info().RestartGame();
  EXPECT_EQ(HostCallsSince(s, mark),
            (std::vector<std::string>{"unload level UnloadLevelScene", "resume world ResumeWorld", "request 14",
                                      "color grade scene/textures/filter/london.tga", "color grade on off",
                                      "motion blur StopMotionBlur"}));
  EXPECT_FALSE(s.world.IsPaused());
  // No second SelectLevel is made: the selection survives the restart, so the next start loads the
  // same scene with the mode and the two rounds of level 1-10.
  mark = Mark();
  info().StartLevel();
  EXPECT_EQ(NamesSince(s, mark, "load level"), std::vector<std::string>{"scene/levels/london/london.lv"});
  EXPECT_EQ(info().m_Mode, MODE_PK);
  EXPECT_EQ(info().m_Round, 2);
}

TEST_F(ControlTest, StopHidesTheBannerAlwaysAndShowsAnInterstitialOnlyAfterTheTutorial) {
  info().SelectLevel(1, 1);
  for (const bool done : {false, true}) {
    SCOPED_TRACE(done ? "tutorial done" : "tutorial not done");
    TutorialDone(done);
    // Cleared in each pass so that the true seen after StopLevel can only come from this pass.
    s.game.record_racer.m_bGuide = false;
    info().StartLevel();
    // The setting itself stays on, so the second pass starts its level with the filter enabled.
    // StopLevel must switch the grade off regardless of what the config says.
    s.game.config.SetData(Config::COLOR_FILTER, true);
    const std::size_t mark = Mark();
    info().StopLevel();
    // When the tutorial is done, 28 comes before 19; otherwise 19 goes out alone.
    EXPECT_EQ(NamesSince(s, mark, "request"),
              done ? (std::vector<std::string>{"28", "19"}) : (std::vector<std::string>{"19"}));
    EXPECT_EQ(NamesSince(s, mark, "unload level").size(), 1u);
    EXPECT_FALSE(s.bridge.IsColorGradeOn());
    EXPECT_FALSE(s.bridge.IsMotionBlurOn());
    EXPECT_TRUE(s.game.record_racer.m_bGuide);
  }
}

// A level entity and a car made by the test, standing in for a loaded race.
class RunningRaceTest : public RaceTest {
 protected:
  // Binds objects owned by the test directly, with no scene loaded. The level is selected before
  // Init, and the player's round is set to 2 so that GetCurRound has a value different from its
  // fallback of 0.
  RunningRaceTest() {
    info().SelectLevel(1, 1);
    info().Init(level);
    player.m_Round = 2;
    info().SetPlayer(&player);
    info().m_controlListener = &listener;
    level.AddCar(player);
  }

  // These are built after the base fixture, whose session they need, and destroyed before it. The
  // race info only points at them, so they also outlive StopLevel and can be inspected afterwards.
  Level level{s.game};
  Car player{s.game};
  Level listener{s.game};
};

TEST_F(RunningRaceTest, StopDropsTheCarListsAndForgetsTheLevelThePlayerAndTheListener) {
  // Proves that the binding worked before the stop. Otherwise the null checks below could pass
  // without anything having been cleared.
  ASSERT_EQ(info().GetCurRound(), 2);
  info().StopLevel();
  EXPECT_TRUE(level.m_carList.empty());
  EXPECT_EQ(info().m_levelManager, nullptr);
  EXPECT_EQ(info().m_player, nullptr);
  EXPECT_EQ(info().m_controlListener, nullptr);
}

TEST_F(RunningRaceTest, RestartForgetsTheLevelThePlayerAndTheListener) {
  info().RestartGame();
  EXPECT_EQ(info().m_levelManager, nullptr);
  EXPECT_EQ(info().m_player, nullptr);
  EXPECT_EQ(info().m_controlListener, nullptr);
}

// After the stop each getter falls back to 0 and logs once. A second StopLevel is allowed too: it
// reports that no level is running, then still resets the traffic counts of the city, which stays
// known after the first stop.
TEST_F(RunningRaceTest, StepsThatReachAGoneRaceSkipWithOneLineEach) {
  info().StopLevel();
  std::size_t mark = Mark();
  EXPECT_EQ(info().GetCurRound(), 0);
  EXPECT_EQ(LogsSince(s, mark).size(), 1u);
  mark = Mark();
  EXPECT_EQ(info().GetRaceTimer(), 0);
  EXPECT_EQ(LogsSince(s, mark).size(), 1u);
  mark = Mark();
  info().StopLevel();
  EXPECT_EQ(LogsSince(s, mark),
            WithTrafficReset({"levelinfo StopLevel: no level running, no car lists to drop"}, info().m_City, {}));
}

// The level object still exists after the stop, so its untouched voice flag shows that the
// announcer no longer reaches it.
TEST_F(RunningRaceTest, TheAnnouncerHasNoGateOnceTheRaceIsLeft) {
  info().StopLevel();
  const std::size_t mark = Mark();
  s.game.ui_sound.PlayVoice("voice_game_start");
  EXPECT_TRUE(NamesSince(s, mark, "sound").empty());
  EXPECT_FALSE(level.m_bVoicePlaying);
}

// A loaded level 1-1 with its grid spawned.
class LoadedRaceTest : public RaceTest {
 protected:
  // EXPECT_TRUE is used because the ASSERT macros return from the function on failure, which a
  // constructor doesn't allow.
  LoadedRaceTest() {
    TutorialDone(true);
    EXPECT_TRUE(LoadLevel(s, 1, 1));
    s.FireInput("ent_level", "Init");
  }
  // Values come in the order of m_carList, so index k means the same car in two snapshots as long
  // as the list doesn't change between them.
  std::vector<double> Progress() {
    std::vector<double> progress;
    for (Car* car : LevelOf(s)->m_carList) progress.push_back(BodyOf(s, *car).Progress());
    return progress;
  }
};

TEST_F(LoadedRaceTest, APauseFreezesEveryCarAndTheResumeLetsThemGoOn) {
  ASSERT_EQ(LevelOf(s)->m_carList.size(), 6u);
  for (Car* car : LevelOf(s)->m_carList) car->RaceBegin(true);
  // Nobody steers in this test, so the player's car is put on autopilot to make progress like the
  // AI cars. The last check needs every car to move.
  PlayerCar(s)->m_object->SetAutoPilot(true);
  s.RunSeconds(2);
  info().PauseGame();
  const std::vector<double> paused = Progress();
  const double clock = PlayerCar(s)->m_finishTime;
  s.RunSeconds(2);
  // Exact equality of doubles is intended: it holds only if no simulation step moved a car during
  // the pause.
  EXPECT_EQ(Progress(), paused);
  EXPECT_EQ(PlayerCar(s)->m_finishTime, clock);
  info().ResumeGame();
  s.RunSeconds(1);
  const std::vector<double> resumed = Progress();
  for (std::size_t k = 0; k < resumed.size(); ++k) EXPECT_GT(resumed[k], paused[k]) << "car " << k;
}

// The tilt is set by ResumeGame, so a new setting needs no call of its own while the race is
// paused. The result is the car row's AcclScaler times the setting, here 2.5.
TEST_F(LoadedRaceTest, ATiltSettingChangedWhilePausedAppliesOnResume) {
  const CarRow& row = *FindCarRow(PlayerCar(s)->m_name);
  info().PauseGame();
  s.game.config.SetData(Config::ACCL_SCALER, 2.5);
  info().ResumeGame();
  EXPECT_DOUBLE_EQ(BodyOf(s, *PlayerCar(s)).Looks().tiltScale, row.AcclScaler * 2.5);
}

TEST_F(LoadedRaceTest, ARestartLoadsTheLevelAgainWithANewGrid) {
  info().RestartGame();
  EXPECT_FALSE(s.world.IsLoaded());
  EXPECT_EQ(info().GetLevelManager(), nullptr);
  EXPECT_EQ(info().GetPlayer(), nullptr);
  info().StartLevel();
  ASSERT_TRUE(s.RunUntilLoaded());
  EXPECT_EQ(s.world.LevelFile(), "scene/levels/london/london.lv");
  ASSERT_NE(LevelOf(s), nullptr);
  // The new level entity is already bound to the race info once the scene is loaded, while its car
  // list is still empty. Cars appear only with the Init input below.
  EXPECT_EQ(info().GetLevelManager(), LevelOf(s));
  EXPECT_TRUE(LevelOf(s)->m_carList.empty());
  s.FireInput("ent_level", "Init");
  EXPECT_EQ(GroupCars(s, "AI").size(), 5u);
  EXPECT_NE(PlayerCar(s), nullptr);
  EXPECT_EQ(info().GetPlayer(), PlayerCar(s));
}

TEST_F(LoadedRaceTest, AStopUnloadsTheSceneAndNothingReachesItsCarsAfterwards) {
  info().StopLevel();
  EXPECT_FALSE(s.world.IsLoaded());
  EXPECT_EQ(info().GetLevelManager(), nullptr);
  EXPECT_EQ(info().GetPlayer(), nullptr);
  // The calls after this mark are the ones that would go through the player's car or the level.
  // With both forgotten they must return 0 or do nothing, and no sound may reach the host.
  const std::size_t mark = Mark();
  info().ResumeGame();
  s.game.ui_sound.PlayVoice("engine_start");
  EXPECT_EQ(info().GetCurRound(), 0);
  EXPECT_EQ(info().GetRaceTimer(), 0);
  EXPECT_TRUE(NamesSince(s, mark, "sound").empty());
}

// Every field that Init clears first gets a value other than its reset value, so a field left out
// of the reset shows up.
TEST_F(RaceTest, InitBindsTheLevelAndResetsTheRaceIncludingSplitsAndHeadToHeadDistance) {
  info().SelectLevel(1, 2);
  info().m_damage = 40;
  info().m_achvList["AR_FLY"] = 2;
  info().m_taoTaiTimer = 7;
  info().m_bRaceOver = true;
  info().m_topSpeed = 260;
  // Lap times are stored through Set_protection, so the checks below read them back with
  // Get_protection.
  info().m_timeLap = Set_protection(41.5);
  info().m_timeLapTotal = Set_protection(83);
  info().m_playerNameList.insert("playername0003");
  info().m_bTutorialPause = true;
  info().m_turorial_step = 5;
  info().m_bNewRecord = info().m_bStar4 = info().m_bStar5 = info().m_bArmet = info().m_bNewArmet = true;
  // TimePoint takes numbers from 1 to 8 and gives a pointer to the split. The splits get 10, 20
  // and so on up to 80, all of which Init must return to 0.
  for (int n = 1; n <= 8; ++n) *info().TimePoint(n) = 10.0 * n;
  info().m_pkDist = -35;
  info().m_raceRank = 2;

  Level level(s.game);
  const std::size_t mark = Mark();
  info().Init(level);
  EXPECT_EQ(info().GetLevelManager(), &level);
  EXPECT_EQ(info().m_damage, 0);
  EXPECT_TRUE(info().m_achvList.empty());
  EXPECT_EQ(info().m_taoTaiTimer, 0);
  EXPECT_FALSE(info().m_bRaceOver);
  EXPECT_EQ(info().m_topSpeed, 0);
  EXPECT_EQ(Get_protection(info().m_timeLap), 0);
  EXPECT_EQ(Get_protection(info().m_timeLapTotal), 0);
  EXPECT_TRUE(info().m_playerNameList.empty());
  EXPECT_FALSE(info().m_bTutorialPause);
  EXPECT_EQ(info().m_turorial_step, 0);
  EXPECT_FALSE(info().m_bNewRecord || info().m_bStar4 || info().m_bStar5 || info().m_bArmet || info().m_bNewArmet);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(*info().TimePoint(n), 0) << "split " << n;
  EXPECT_EQ(info().m_pkDist, 0);
  // The last race's results stay until the next race is scored.
  EXPECT_EQ(info().m_raceRank, 2);
  EXPECT_EQ(LogsSince(s, mark), WithTrafficReset({}, info().m_City, {"levelinfo:Init over!!!!"}));
  // The level is a local object, so the race info has to drop its pointer to it before the test
  // ends.
  info().StopLevel();
}

TEST_F(RaceTest, LevelDataFieldsReadByLabelKeepZeroAsAValue) {
  info().SelectLevel(1, 1);
  std::size_t mark = Mark();
  const std::optional<LevelField> star5 = info().GetCurLevelData("m_star5");
  ASSERT_TRUE(star5.has_value());
  // The value 0 must arrive as a filled optional. If zero counted as absent, a caller couldn't
  // tell it from an unknown label.
  EXPECT_EQ(std::get<double>(*star5), 0);
  EXPECT_EQ(std::get<std::string>(*info().GetCurLevelData("m_city")), "london");
  EXPECT_TRUE(LogsSince(s, mark).empty());

  mark = Mark();
  EXPECT_FALSE(info().GetCurLevelData("m_nothing").has_value());
  EXPECT_EQ(LogsSince(s, mark),
            std::vector<std::string>{"!!!!error:levelinfo:GetCurLevelData: can not find property:m_nothing"});
}

// Uses its own session in which nothing was selected. Even a valid label then gives an empty
// result and the same message as an unknown one, so the message alone doesn't separate the two
// cases.
TEST(NoSelection, LevelDataReadsGiveNothingWithTheDiagnostic) {
  Session s;
  s.Boot();
  const std::size_t mark = s.journal.Calls().size();
  EXPECT_FALSE(s.game.levelinfo.GetCurLevelData("m_city").has_value());
  EXPECT_EQ(LogsSince(s, mark),
            std::vector<std::string>{"!!!!error:levelinfo:GetCurLevelData: can not find property:m_city"});
}

}  // namespace
}  // namespace racecore::race_test
