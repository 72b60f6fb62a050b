// The announcer: which line of a voice group plays for given draws, the gate
// that keeps it from talking over itself, and what happens with no race.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_support.h"

namespace racecore::catalogue_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Plays voice groups on a booted headless session and reads from the host's journal which sound
// files came out. Random draws are scripted ahead of each call, so the count left over shows how
// many the sound code took. The tests share one flag, gate, handed to the sound code by address: a
// line that plays sets it, and nothing more plays until the test clears it. The last test scripts
// no draws and measures frequencies from the session's own random source instead.
class Announcer : public ::testing::Test {
 protected:
  // Plays a group with scripted draws; answers the files played.
  std::vector<std::string> Play(std::string_view group, std::optional<double> rate,
                                std::initializer_list<double> draws) {
    session->engine.ScriptDraws(draws);
    const std::size_t mark = Mark(*session);
    // With no rate the one-argument call is made, so PlayVoice's default is what gets tested: the
    // case "rate 1 by default" passes with a draw as high as 0.999.
    if (rate) {
      session->game.ui_sound.PlayVoice(group, *rate);
    } else {
      session->game.ui_sound.PlayVoice(group);
    }
    for (const HostCall& call : CallsSince(*session, mark, "sound")) {
      EXPECT_EQ(call.param, Value(0.0)) << "a voice line plays once, never looping";
    }
    return NamesSince(*session, mark, "sound");
  }

  std::unique_ptr<Session> session = Booted("googleplay");
  // False lets a line play. The sound code sees this flag only after BindVoiceGate, and GoogleTest
  // builds a new fixture for each test, so each one starts open and unbound.
  bool gate = false;
};

TEST_F(Announcer, WithoutARaceNothingPlaysAndOneLineIsWritten) {
  session->engine.ScriptDraws({0.0, 0.0});
  const std::size_t mark = Mark(*session);
  // No gate has been bound at this point, which is how the sound code sees that there is no race.
  session->game.ui_sound.PlayVoice("voice_game_start");
  EXPECT_THAT(NamesSince(*session, mark, "sound"), IsEmpty());
  EXPECT_THAT(LogSince(*session, mark), SizeIs(1));
  EXPECT_EQ(session->engine.ScriptedDrawsLeft(), 2u) << "no draw is taken";
}

struct VoiceCase {
  const char* what;
  const char* group;
  std::optional<double> rate;
  std::vector<double> draws;  // the first decides the rate, then one per line tried
  std::optional<std::string> played;
  // One draw for the rate plus one per line tried: 8 when all seven lines of voice_pass are tried,
  // 0 for a group that doesn't exist.
  std::size_t drawsUsed;
};

TEST_F(Announcer, DrawsPickTheLine) {
  const std::vector<VoiceCase> cases = {
      {"start, first line", "voice_game_start", std::nullopt, {0.0, 0.49}, "audio/voice_start_your_engine.ogg", 2},
      {"start, second line", "voice_game_start", std::nullopt, {0.0, 0.5, 0.999}, "audio/voice_letsgeton.ogg", 3},
      {"start, high first draw", "voice_game_start", std::nullopt, {0.999, 0.7, 0.999}, "audio/voice_letsgeton.ogg", 3},
      {"nos, rate fails", "voice_nos", 0.6, {0.6}, std::nullopt, 1},
      {"nos, first line", "voice_nos", 0.6, {0.59, 0.05}, "audio/cheer_3.ogg", 2},
      {"nos, second line", "voice_nos", 0.6, {0.59, 0.1, 0.09}, "audio/voice_good_2.ogg", 3},
      {"nos, no line passes", "voice_nos", 0.6, {0.0, 0.1, 0.1}, std::nullopt, 3},
      {"engine, last line ends the walk",
       "engine_start",
       std::nullopt,
       {0.0, 0.3, 0.5, 0.999},
       "audio/engine_start_3.ogg",
       4},
      {"pass, seventh line",
       "voice_pass",
       std::nullopt,
       {0.0, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.05},
       "audio/voice_biteme.ogg",
       8},
      {"pass, none of seven", "voice_pass", std::nullopt, {0.0, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9}, std::nullopt, 8},
      {"no star, rate 1 by default", "voice_no", std::nullopt, {0.999, 0.59}, "audio/voice_gameover.ogg", 2},
      {"unknown group", "voice_nobody", std::nullopt, {}, std::nullopt, 0},
  };
  session->game.ui_sound.BindVoiceGate(&gate);
  for (const VoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    gate = false;
    const std::size_t before = session->engine.ScriptedDrawsLeft();
    // Play takes an initializer list, which a vector can't become, so the draws are queued here
    // one by one and Play is given an empty list.
    for (const double draw : c.draws) session->engine.ScriptDraws({draw});
    session->engine.ScriptDraws({0.0, 0.0, 0.0});  // spare draws the walk must not take
    const std::vector<std::string> played = Play(c.group, c.rate, {});
    if (c.played) {
      EXPECT_THAT(played, ElementsAre(*c.played));
    } else {
      EXPECT_THAT(played, IsEmpty());
    }
    EXPECT_EQ(gate, c.played.has_value()) << "the gate closes exactly when a line plays";
    // For "nos, first line" 2 draws and 3 spares are queued and 2 are used, so 3 remain; a walk
    // that went one line too far would leave 2.
    EXPECT_EQ(session->engine.ScriptedDrawsLeft(), before + 3 + c.draws.size() - c.drawsUsed);
    // Clear what is left for the next case.
    while (session->engine.ScriptedDrawsLeft() > before) session->engine.RandomUnit();
  }
}

TEST_F(Announcer, AClosedGateSilencesEveryGroupAndTakesNoDraw) {
  session->game.ui_sound.BindVoiceGate(&gate);
  // The gate is closed by a real line here, not by the test, so the loop below starts from the
  // state a race would be in.
  EXPECT_THAT(Play("voice_game_start", std::nullopt, {0.0, 0.0}), ElementsAre("audio/voice_start_your_engine.ogg"));
  ASSERT_TRUE(gate);
  for (const char* group : {"voice_game_start", "voice_crash", "voice_pass", "engine_start"}) {
    const std::size_t left = session->engine.ScriptedDrawsLeft();
    // Draws of 0.0 would pass the rate and pick a line, so the silence can only come from the
    // gate.
    EXPECT_THAT(Play(group, std::nullopt, {0.0, 0.0}), IsEmpty()) << group;
    EXPECT_EQ(session->engine.ScriptedDrawsLeft(), left + 2) << group;
    while (session->engine.ScriptedDrawsLeft() > left) session->engine.RandomUnit();
  }
  EXPECT_TRUE(gate);
  // The level opens the gate again once the line is over.
  gate = false;
  EXPECT_THAT(Play("voice_crash", std::nullopt, {0.0, 0.6, 0.7}), ElementsAre("audio/voice_thatisgonnahur.ogg"));
}

TEST_F(Announcer, ChancesOverManySeededDraws) {
  // With the seeded source: the start voice always talks, half of the time
  // with each line; the NOS voice at rate 0.6 talks 0.6 * (0.1 + 0.9 * 0.1).
  session->game.ui_sound.BindVoiceGate(&gate);
  constexpr int kTries = 20000;
  std::map<std::string, int> start, nos;
  for (int i = 0; i < kTries; ++i) {
    // The start voice closes the gate on each pass, so it is cleared before both calls; otherwise
    // the NOS voice would never be heard.
    gate = false;
    for (const std::string& file : Play("voice_game_start", std::nullopt, {})) ++start[file];
    gate = false;
    for (const std::string& file : Play("voice_nos", 0.6, {})) ++nos[file];
  }
  // The sum is exact, without tolerance, because the second line takes whatever the first one
  // leaves.
  EXPECT_EQ(start["audio/voice_start_your_engine.ogg"] + start["audio/voice_letsgeton.ogg"], kTries);
  // Over 20000 tries the standard deviation of this share is about 0.0035, so a margin of 0.02 is
  // more than five of them.
  EXPECT_NEAR(start["audio/voice_start_your_engine.ogg"] / double(kTries), 0.5, 0.02);
  EXPECT_NEAR(nos["audio/cheer_3.ogg"] / double(kTries), 0.06, 0.01);
  // The second line is reached only when the first is turned down: 0.6 * 0.9 * 0.1 = 0.054.
  EXPECT_NEAR(nos["audio/voice_good_2.ogg"] / double(kTries), 0.054, 0.01);
}

}  // namespace
}  // namespace racecore::catalogue_test
