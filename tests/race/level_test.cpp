// The level entity: its ports, the spawn values of each race mode, the intro
// inputs' music, voices, fades and advert, the announcer gate it runs every
// frame.

#include <algorithm>

#include "race/race_support.h"
#include "scripts/game.h"

namespace racecore::race_test {
namespace {

// Fires the level's inputs one at a time and checks the ports, fields, pages and host calls that
// result. Load stops short of Init, so the level has neither a grid nor its record until a test
// fires Init itself. ScriptDraws fixes the random picks, and RunSeconds and RunFrames move time by
// known amounts, which makes the announcer gate and the race clock predictable.
class LevelTest : public RaceTest {
 protected:
  Level& Load(int type, int index) {
    EXPECT_TRUE(LoadLevel(s, type, index));
    return *LevelOf(s);
  }
};

TEST_F(LevelTest, TheLevelDeclaresTheInputsAndOutputsOfTheRace) {
  const Level& level = Load(1, 1);
  std::vector<std::string> inputs;
  for (const EntityBehaviour::InputEntry& entry : level.Inputs()) {
    EXPECT_EQ(entry.port.type, "any") << entry.port.name;
    inputs.push_back(entry.port.name);
  }
  // Compares the whole list in declaration order, so an added, dropped, renamed or moved input
  // fails here.
  EXPECT_EQ(inputs, (std::vector<std::string>{
                        "Init",           "OpenCityInfo",      "Start_camera_1", "Start_camera_2", "Start_camera_3",
                        "BlackIn",        "BlackOut",          "WhiteIn",        "WhiteOut",       "CloseBlack",
                        "RedLight",       "EngineStartSound",  "PlayerCamera",   "ShowNative",     "RACE_BEGIN",
                        "RACE_OVER",      "Start_camera_over", "RemoveAICars",   "ShowOver",       "SPEED_MODE_AI",
                        "SPEED_MODE_W_AI"}));
  const std::pair<const char*, const char*> outputs[] = {
      {"CAR_NORMAL_MODE_0", "int"}, {"CAR_NORMAL_MODE_5", "int"}, {"CAR_PK_MODE_0", "int"},  {"CAR_PK_MODE_1", "int"},
      {"CAR_SINGLE", "int"},        {"RaceOver", "any"},          {"StartFixCamera", "any"}, {"TutorialPause", "any"},
  };
  for (const auto& [name, type] : outputs) {
    const auto it = std::find_if(level.Outputs().begin(), level.Outputs().end(),
                                 [name = name](const PortDecl& port) { return port.name == name; });
    ASSERT_NE(it, level.Outputs().end()) << name;
    EXPECT_EQ(it->type, type) << name;
  }
  // Eight outputs are checked by name above; the total catches one added or dropped among the
  // other four.
  EXPECT_EQ(level.Outputs().size(), 12u);
}

TEST_F(LevelTest, TheCreatedLevelBindsItselfToTheRaceManagerWithAnEmptyGrid) {
  const Level& level = Load(1, 1);
  // Compares addresses: the manager must hold this very entity, and already before Init.
  EXPECT_EQ(info().GetLevelManager(), &level);
  EXPECT_TRUE(level.m_carList.empty());
  EXPECT_EQ(level.GetCarNum(), 0);
  EXPECT_EQ(level.GetRaceTimer(), 0);
  EXPECT_EQ(level.GetDirection(), 0);
  EXPECT_EQ(level.m_levelCost, 30);
}

TEST_F(LevelTest, TheGraphsInitCopiesTheLevelRecord) {
  Level& level = Load(1, 1);
  // The record stays empty until Init. The second ASSERT guards the dereferences that follow.
  ASSERT_FALSE(level.m_levelData.has_value());
  s.FireInput("ent_level", "Init");
  ASSERT_TRUE(level.m_levelData.has_value());
  EXPECT_EQ(level.m_levelData->m_city, "london");
  // Five rivals and the player make up the grid of six.
  EXPECT_EQ(level.m_aiCount, 5);
}

TEST_F(LevelTest, AGridRaceShowsOneInterstitialPerRunOnBuildsWithTheSocialLogin) {
  s.game.channel.m_bGooglePlus = true;
  Load(1, 1);
  std::size_t mark = Mark();
  s.FireInput("ent_level", "Init");
  EXPECT_EQ(NamesSince(s, mark, "request"), std::vector<std::string>{"28"});
  // Restarting loads the level again within the same session, so the note that the interstitial
  // was shown must outlive the level entity.
  info().RestartGame();
  info().StartLevel();
  ASSERT_TRUE(s.RunUntilLoaded());
  mark = Mark();
  s.FireInput("ent_level", "Init");
  EXPECT_TRUE(NamesSince(s, mark, "request").empty());
}

TEST_F(LevelTest, TheFirstCameraPlaysOneOfTheBattleTracksLooping) {
  Load(1, 1);
  // Replaces the random pick with a known draw, which makes the chosen track predictable.
  s.engine.ScriptDraws({0.9});
  const std::size_t mark = Mark();
  s.FireInput("ent_level", "Start_camera_1");
  const std::vector<HostCall> music = [&] {
    std::vector<HostCall> calls;
    for (const HostCall& call : CallsSince(s, mark)) {
      // Keeps only the music calls, since the input may make other host calls as well.
      if (call.kind == "music") calls.push_back(call);
    }
    return calls;
  }();
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].name, s.game.ui_sound.music_battle_3);
  EXPECT_EQ(ValueNumber(music[0].param), -1);
}

TEST_F(LevelTest, OneAnnouncerLineHoldsTheGateForThreeSecondsOfFrames) {
  Level& level = Load(1, 1);
  s.engine.ScriptDraws({0, 0});
  std::size_t mark = Mark();
  s.FireInput("ent_level", "Start_camera_2");
  EXPECT_EQ(NamesSince(s, mark, "sound"), std::vector<std::string>{"audio/voice_start_your_engine.ogg"});
  EXPECT_TRUE(level.m_bVoicePlaying);

  // Just inside the three-second hold, so the next line must still be refused.
  s.RunSeconds(2.9);
  s.engine.ScriptDraws({0, 0});
  mark = Mark();
  s.FireInput("ent_level", "EngineStartSound");
  EXPECT_TRUE(NamesSince(s, mark, "sound").empty());
  // Both draws are still there: a refused line is turned away before it picks anything at random.
  EXPECT_EQ(s.engine.ScriptedDrawsLeft(), 2u);

  // Brings the total to 3.1 seconds, past the hold. The two draws left over are then available to
  // the line that is let through.
  s.RunSeconds(0.2);
  EXPECT_FALSE(level.m_bVoicePlaying);
  mark = Mark();
  s.FireInput("ent_level", "EngineStartSound");
  EXPECT_EQ(NamesSince(s, mark, "sound"), std::vector<std::string>{"audio/engine_start.ogg"});
}

TEST_F(LevelTest, TheFadeAndAdvertInputsReachThePagesAndTheHost) {
  Load(1, 1);
  s.FireInput("ent_level", "BlackIn");
  EXPECT_TRUE(s.IsOpen("blackscreen"));
  s.FireInput("ent_level", "CloseBlack");
  EXPECT_FALSE(s.IsOpen("blackscreen"));
  s.FireInput("ent_level", "WhiteIn");
  EXPECT_TRUE(s.IsOpen("whitescreen"));
  const std::size_t mark = Mark();
  s.FireInput("ent_level", "ShowNative");
  EXPECT_EQ(NamesSince(s, mark, "request"), std::vector<std::string>{"30"});
}

TEST_F(LevelTest, TheZonesSpeedModesAreTakenWithoutEffect) {
  Level& level = Load(1, 1);
  for (const char* input : {"SPEED_MODE_AI", "SPEED_MODE_W_AI"}) {
    SCOPED_TRACE(input);
    const std::size_t mark = Mark();
    EXPECT_EQ(s.FireInput("ent_level", input, 4.0), 1);
    // The journal also holds log lines, so an empty list means the input was accepted without even
    // a message.
    EXPECT_TRUE(CallsSince(s, mark).empty());
  }
  EXPECT_FALSE(level.m_bRaceBegin);
}

TEST_F(LevelTest, TheRaceClockRunsOnlyBetweenTheRaceStartAndItsEnd) {
  Level& level = Load(1, 1);
  // A second of frames before the start must count for nothing.
  s.RunSeconds(1);
  EXPECT_EQ(level.GetRaceTimer(), 0);
  // Sets the flag directly instead of firing RACE_BEGIN, so the clock is tested without a grid or
  // the other effects of a start.
  level.m_bRaceBegin = true;
  s.RunFrames(90);
  // Ninety frames make 1.5 seconds, so a frame is 1/60 s; the tolerance absorbs the rounding of
  // adding it up ninety times.
  EXPECT_NEAR(level.GetRaceTimer(), 1.5, 1e-9);
  EXPECT_NEAR(info().GetRaceTimer(), 1.5, 1e-9);
  level.m_bRaceOver = true;
  s.RunFrames(30);
  // Thirty more frames would have brought a running clock to 2 seconds.
  EXPECT_NEAR(level.GetRaceTimer(), 1.5, 1e-9);
}

}  // namespace
}  // namespace racecore::race_test
