// Event graphs: timed steps and routes, several at once, refusals, and the
// level graph the race runs.

#include "headless/event_graph.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "world/temp_assets.h"
#include "world/world_rig.h"

namespace racecore::headless {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::Probe;
using testing::TrackLevel;
using testing::WorldRig;

// The third entity has no name, so a step reaches it by type but not by name, and the log shows it
// by its id: "3 Spawn 1" beside "startpoint_player Spawn 1".
const std::string kLevel = TrackLevel(R"(
  <entity id="1" type="level" name="ent_level"/>
  <entity id="2" type="startpoint" name="startpoint_player"/>
  <entity id="3" type="startpoint"/>)");

// Gives each test a loaded level and an empty log, so that the log holds what the test's own
// graphs and calls cause.
struct GraphRig : WorldRig {
  GraphRig() {
    // The reaction makes the level answer the input Finish with the output RaceOver and pass the
    // value on. The route test needs an entity that sends something.
    Kind("level",
         {.inputs = {"Init", "Intro", "RACE_BEGIN", "Finish", "Ending"}, .reactions = {{"Finish", "RaceOver"}}});
    Kind("startpoint", {.inputs = {"Spawn", "ShowPlayer"}});
    // EXPECT, because GoogleTest's fatal assertions don't compile in a constructor. A failed load
    // is reported but doesn't stop the test that owns the rig.
    EXPECT_TRUE(Load(kLevel));
    // Loading logs lines such as "ent_level Init", which would break the exact matches in the
    // tests.
    log.clear();
  }
  bool Run(std::string_view file, std::string_view text) { return world.RunEventGraphText(file, text); }
};

// The steps stand in the file at 2, 0 and 0 seconds and must come out as First, Second, Late. An
// unstable sort could swap the two at 0.
TEST(EventGraphFile, OrdersStepsByTimeKeepingFileOrderForEqualTimes) {
  std::string error;
  const std::optional<GraphData> graph = ParseEventGraph(R"(<eventgraph scene="menu">
      <step at="2" entity="a" input="Late"/>
      <step at="0" entity="a" input="First" number="3"/>
      <step at="0" type="t" input="Second" text="x"/>
      <route fromtype="t" output="O" to="a" input="I" delay="1.5"/>
    </eventgraph>)",
                                                         error);
  ASSERT_TRUE(graph) << error;
  EXPECT_FALSE(graph->levelScene);
  ASSERT_EQ(graph->steps.size(), 3u);
  EXPECT_EQ(graph->steps[0].input, "First");
  EXPECT_EQ(graph->steps[0].value, Value(3.0));
  EXPECT_EQ(graph->steps[1].target.type, "t");
  EXPECT_EQ(graph->steps[2].input, "Late");
  ASSERT_EQ(graph->routes.size(), 1u);
  EXPECT_EQ(graph->routes[0].from.type, "t");
  EXPECT_EQ(graph->routes[0].delay, 1.5);
  // An empty graph is valid, and without a scene attribute it counts as a level graph.
  EXPECT_TRUE(ParseEventGraph("<eventgraph/>", error)->levelScene);
}

TEST(EventGraphFile, RefusesEveryMalformedGraphWithItsReason) {
  // Each text breaks a rule, and the string beside it is a fragment of the expected message. A
  // step needs exactly one target, so none and two both fail. The nan delay matters because a
  // plain test for less than zero would let it through.
  const std::vector<std::pair<std::string, const char*>> cases = {
      {"<eventgraph>", "not well-formed"},
      {"<graph/>", "root element"},
      {R"(<eventgraph scene="race"/>)", "scene"},
      {R"(<eventgraph><step at="1" input="I"/></eventgraph>)", "exactly one of entity and type"},
      {R"(<eventgraph><step at="1" entity="a" type="b" input="I"/></eventgraph>)", "exactly one"},
      {R"(<eventgraph><step at="-1" entity="a" input="I"/></eventgraph>)", "<step> at"},
      {R"(<eventgraph><step at="soon" entity="a" input="I"/></eventgraph>)", "<step> at"},
      {R"(<eventgraph><step at="1" entity="a"/></eventgraph>)", "<step> input"},
      {R"(<eventgraph><step at="1" entity="a" input="I" number="1" bool="true"/></eventgraph>)", "more than one"},
      {R"(<eventgraph><step at="1" entity="a" input="I" when="now"/></eventgraph>)", "unknown attribute when"},
      {R"(<eventgraph><route output="O" to="b" input="I"/></eventgraph>)", "from and fromtype"},
      {R"(<eventgraph><route from="a" output="O" input="I"/></eventgraph>)", "to and totype"},
      {R"(<eventgraph><route from="a" to="b" input="I"/></eventgraph>)", "<route> output"},
      {R"(<eventgraph><route from="a" output="O" to="b" input="I" delay="nan"/></eventgraph>)", "delay"},
      {R"(<eventgraph><link/></eventgraph>)", "holds <link>"},
  };
  for (const auto& [text, reason] : cases) {
    // A fresh string per case, so that a message left from the case before can't satisfy the
    // match.
    std::string error;
    EXPECT_FALSE(ParseEventGraph(text, error)) << text;
    EXPECT_THAT(error, HasSubstr(reason)) << text;
  }
}

// A frame is 1/60 s, so a step is due at frame at × 60: 0.5 s is frame 30 and 1 s is frame 60. The
// calls below bring the total to 1, 29, 30 and 60 frames.
TEST(EventGraphRun, StepsFireAtTheirTimesAfterTheGraphStarts) {
  GraphRig rig;
  ASSERT_TRUE(rig.Run("g.xml", R"(<eventgraph>
      <step at="0" entity="ent_level" input="Init"/>
      <step at="0.5" type="startpoint" input="Spawn" number="1"/>
      <step at="1" entity="ent_level" input="RACE_BEGIN" bool="true"/>
    </eventgraph>)"));
  // Starting a graph fires no step by itself; even a step at 0 waits for the first frame.
  EXPECT_TRUE(rig.log.empty());
  rig.Frames(1);
  EXPECT_THAT(rig.log, ElementsAre("ent_level Init"));
  rig.Frames(28);  // 0.483 s
  EXPECT_EQ(rig.log.size(), 1u);
  rig.Frames(1);  // 0.5 s: every start point in id order
  EXPECT_THAT(rig.log, ElementsAre("ent_level Init", "startpoint_player Spawn 1", "3 Spawn 1"));
  rig.Frames(30);
  EXPECT_EQ(rig.log.back(), "ent_level RACE_BEGIN true");
  // A graph without routes is over after its last step and may run again.
  EXPECT_FALSE(rig.world.IsGraphRunning("g.xml"));
  EXPECT_TRUE(rig.Run("g.xml", R"(<eventgraph><step at="0" entity="ent_level" input="Init"/></eventgraph>)"));
}

// 20 frames before the pause and 10 after it make the 30 that 0.5 s needs. If paused frames
// counted, the step would come during the pause and the log would not be empty after Resume.
TEST(EventGraphRun, StepTimesFreezeWhileTheWorldIsPaused) {
  GraphRig rig;
  ASSERT_TRUE(rig.Run("g.xml", R"(<eventgraph><step at="0.5" entity="ent_level" input="Intro"/></eventgraph>)"));
  rig.Frames(20);
  rig.world.Pause();
  rig.Frames(60);
  rig.world.Resume();
  EXPECT_TRUE(rig.log.empty());
  rig.Frames(10);
  EXPECT_THAT(rig.log, ElementsAre("ent_level Intro"));
}

// The third route waits for RaceOver from the start point, which doesn't send it here. Intro
// missing from the log shows that a route compares the source as well as the output name.
TEST(EventGraphRun, RoutesLeadOutputsToInputsWhileTheGraphRuns) {
  GraphRig rig;
  ASSERT_TRUE(rig.Run("g.xml", R"(<eventgraph>
      <route from="ent_level" output="RaceOver" to="ent_level" input="Ending"/>
      <route fromtype="level" output="RaceOver" to="startpoint_player" input="ShowPlayer" delay="0.5"/>
      <route from="startpoint_player" output="RaceOver" to="ent_level" input="Intro"/>
    </eventgraph>)"));
  // The level sends RaceOver within this call, and the route without a delay fires Ending before
  // FireInput returns, with no frame in between. The value 1 travels along the routes.
  rig.world.FireInput(*rig.world.Named("ent_level"), "Finish", 1.0);
  EXPECT_THAT(rig.log, ElementsAre("ent_level Finish 1", "ent_level Ending 1"));
  rig.Frames(30);
  EXPECT_THAT(rig.log, ElementsAre("ent_level Finish 1", "ent_level Ending 1", "startpoint_player ShowPlayer 1"));
  // A graph with routes keeps running after its steps.
  EXPECT_TRUE(rig.world.IsGraphRunning("g.xml"));
}

// Both steps wait 0.1 s, or 6 frames, but b starts 3 frames after a. At frame 6 a's clock reads
// 0.1 s and b's 0.05 s, so Init comes alone and Intro follows at frame 9. A shared clock would
// fire both at frame 6.
TEST(EventGraphRun, SeveralGraphsRunAtOnceEachOnItsOwnClock) {
  GraphRig rig;
  ASSERT_TRUE(rig.Run("a.xml", R"(<eventgraph><step at="0.1" entity="ent_level" input="Init"/></eventgraph>)"));
  rig.Frames(3);
  ASSERT_TRUE(rig.Run("b.xml", R"(<eventgraph><step at="0.1" entity="ent_level" input="Intro"/></eventgraph>)"));
  EXPECT_EQ(rig.world.RunningGraphs(), 2u);
  rig.Frames(3);
  EXPECT_THAT(rig.log, ElementsAre("ent_level Init"));
  rig.Frames(3);
  EXPECT_THAT(rig.log, ElementsAre("ent_level Init", "ent_level Intro"));
}

TEST(EventGraphRun, ARunningMissingOrMalformedGraphIsRefusedWithOneLine) {
  GraphRig rig;
  testing::TempAssets assets;
  // A graph with a route doesn't end after its steps, so this one is still running when the second
  // start comes. That its targets a and b are not placed here doesn't stop it from starting.
  assets.Write("eventgraph/ok.xml", R"(<eventgraph><route from="a" output="o" to="b" input="i"/></eventgraph>)");
  assets.Write("eventgraph/bad.xml", "<eventgraph><step/></eventgraph>");
  WorldRig other(1, assets.Dir());
  EXPECT_TRUE(other.world.RunEventGraph("eventgraph/ok.xml"));
  EXPECT_FALSE(other.world.RunEventGraph("eventgraph/ok.xml"));
  EXPECT_FALSE(other.world.RunEventGraph("eventgraph/missing.xml"));
  EXPECT_FALSE(other.world.RunEventGraph("eventgraph/bad.xml"));
  EXPECT_FALSE(other.world.RunEventGraph("/etc/passwd"));
  // One line per refusal, in the order of the calls, and none for the start that worked.
  EXPECT_THAT(other.Logs(), ElementsAre(HasSubstr("eventgraph/ok.xml refused: it is running"),
                                        HasSubstr("eventgraph/missing.xml refused: there is no such file"),
                                        HasSubstr("eventgraph/bad.xml refused: <step>"),
                                        HasSubstr("/etc/passwd refused: not a file name")));
  EXPECT_EQ(other.world.RunningGraphs(), 1u);
}

TEST(EventGraphRun, LevelGraphsStopAtUnloadAndMenuGraphsRunOn) {
  GraphRig rig;
  ASSERT_TRUE(rig.Run("level.xml", R"(<eventgraph><step at="1" entity="ent_level" input="Init"/></eventgraph>)"));
  ASSERT_TRUE(rig.Run("menu.xml", R"(<eventgraph scene="menu">
      <step at="1" entity="ent_level" input="Intro"/></eventgraph>)"));
  // No frame has run yet, so both steps are still pending and the scene alone decides which graph
  // survives.
  rig.world.Unload();
  EXPECT_FALSE(rig.world.IsGraphRunning("level.xml"));
  EXPECT_TRUE(rig.world.IsGraphRunning("menu.xml"));
  // The menu graph started while the old ent_level stood, yet its step must reach the new one. So
  // the name has to be looked up when the step fires; an entity pointer kept from the start would
  // not do.
  ASSERT_TRUE(rig.Load(kLevel));
  rig.log.clear();
  rig.Frames(60);
  // Only the menu graph's step came, to the new level's entity.
  EXPECT_THAT(rig.log, ElementsAre("ent_level Intro"));
}

// A missing target is no reason to refuse a graph: Run succeeds, and the lookup fails when the
// step falls due, for a name and for a type alike.
TEST(EventGraphRun, AStepForAnEntityThatIsntThereWritesOneLine) {
  GraphRig rig;
  ASSERT_TRUE(rig.Run("g.xml", R"(<eventgraph><step at="0" entity="Player" input="Init"/>
      <step at="0" type="round" input="Init"/></eventgraph>)"));
  rig.journal.Clear();
  rig.Frames(1);
  EXPECT_THAT(rig.Logs(), ElementsAre(HasSubstr("no entity named Player for input Init"),
                                      HasSubstr("no entity of type round for input Init")));
}

// Both steps are due in the same frame, and the handler of the first unloads the world while that
// frame is still running. This ends the graph and removes the target, so Next must not be fired
// any more.
TEST(EventGraphRun, AnUnloadInsideAStepEndsTheFrameSafely) {
  WorldRig rig;
  HeadlessWorld& world = rig.world;
  rig.Kind("level", {.inputs = {"Stop", "Next"}, .onInput = [&world](Probe&, std::string_view input) {
                       if (input == "Stop") world.Unload();
                     }});
  ASSERT_TRUE(rig.Load(TrackLevel(R"(<entity id="1" type="level" name="ent_level"/>)")));
  ASSERT_TRUE(world.RunEventGraphText("g.xml", R"(<eventgraph><step at="0" entity="ent_level" input="Stop"/>
      <step at="0" entity="ent_level" input="Next"/></eventgraph>)"));
  rig.Frames(3);
  EXPECT_THAT(rig.log, ElementsAre("ent_level Init", "ent_level Stop"));
  EXPECT_EQ(world.RunningGraphs(), 0u);
}

// The inputs of the level entity the race's graph may fire.
const std::set<std::string> kLevelInputs = {
    "Init",         "OpenCityInfo",  "Start_camera_1", "Start_camera_2", "Start_camera_3",    "BlackIn",
    "BlackOut",     "WhiteIn",       "WhiteOut",       "CloseBlack",     "RedLight",          "EngineStartSound",
    "PlayerCamera", "ShowNative",    "RACE_BEGIN",     "RACE_OVER",      "Start_camera_over", "RemoveAICars",
    "ShowOver",     "SPEED_MODE_AI", "SPEED_MODE_W_AI"};

TEST(LevelGraph, DrivesTheLevelThroughItsIntroToTheRaceAndLeadsTheEndings) {
  // Reads the asset itself and checks its contents without running it, so an edit to level.xml can
  // fail this test with no code changed.
  std::ifstream in(DefaultAssetDir() + "/eventgraph/level.xml", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const std::optional<GraphData> graph = ParseEventGraph(text.str(), error);
  ASSERT_TRUE(graph) << error;
  EXPECT_TRUE(graph->levelScene);
  ASSERT_FALSE(graph->steps.empty());
  EXPECT_EQ(graph->steps.front().input, "Init");
  EXPECT_EQ(graph->steps.back().input, "RACE_BEGIN");
  EXPECT_GT(graph->steps.back().at, 3);
  EXPECT_LT(graph->steps.back().at, 15);
  for (const GraphStep& step : graph->steps) {
    EXPECT_EQ(step.target.name, "ent_level") << step.input;
    EXPECT_EQ(kLevelInputs.count(step.input), 1u) << step.input;
  }
  // The source may be a name or a type, as callers pass one string for both. The destination is
  // compared by name alone, so a route with totype would not be found.
  const auto routed = [&](const std::string& from, const std::string& output, const std::string& to,
                          const std::string& input) {
    for (const GraphRoute& route : graph->routes) {
      if ((route.from.name == from || route.from.type == from) && route.output == output && route.to.name == to &&
          route.input == input) {
        return true;
      }
    }
    return false;
  };
  // Takes the first route with this source and input, whatever its output. The -1 for no match
  // makes a missing route fail the comparison with 0 instead of passing as one without a delay.
  const auto delayOf = [&](const std::string& from, const std::string& input) {
    for (const GraphRoute& route : graph->routes) {
      if ((route.from.name == from || route.from.type == from) && route.input == input) return route.delay;
    }
    return -1.0;
  };
  // The lap line's race over stops the clock at once: a delay would add to
  // the race time.
  EXPECT_TRUE(routed("round", "RaceOver", "ent_level", "RACE_OVER"));
  EXPECT_EQ(delayOf("round", "RACE_OVER"), 0);
  // The level has handled its own race over already.
  EXPECT_FALSE(routed("ent_level", "RaceOver", "ent_level", "RACE_OVER"));
  // Computer cars still racing finish by the lap line after the player.
  EXPECT_FALSE(routed("round", "RaceOver", "ent_level", "RemoveAICars"));
  EXPECT_TRUE(routed("ent_level", "RaceOver", "ent_level", "RemoveAICars"));
  for (const char* ending : {"Start_camera_over", "ShowOver"}) {
    EXPECT_TRUE(routed("round", "RaceOver", "ent_level", ending)) << ending;
    EXPECT_TRUE(routed("ent_level", "RaceOver", "ent_level", ending)) << ending;
  }
  // The intro: the city tip, three cameras with fades, the player's camera,
  // the lights and the engine, then the race about 10 s in.
  std::vector<std::string> intro;
  for (const GraphStep& step : graph->steps) intro.push_back(step.input);
  // Order and further steps are left open here; the first and last step are pinned above.
  EXPECT_THAT(intro,
              ::testing::IsSupersetOf({"OpenCityInfo", "Start_camera_1", "Start_camera_2", "Start_camera_3", "BlackIn",
                                       "BlackOut", "PlayerCamera", "CloseBlack", "RedLight", "EngineStartSound"}));
  EXPECT_NEAR(graph->steps.back().at, 10, 1);
  // With RACE_BEGIN at 10 s, RedLight may come at 7 s at the latest. The loop would pass if there
  // were no RedLight at all, which the check for the intro's steps rules out.
  for (const GraphStep& step : graph->steps) {
    if (step.input == "RedLight") {
      EXPECT_GE(graph->steps.back().at - step.at, 3);
    }
  }
  EXPECT_TRUE(routed("ent_level", "StartFixCamera", "startpoint_player", "ShowPlayer"));
}

TEST(LevelGraph, RunsOnACityLevelFromSpawnToRaceBegin) {
  WorldRig rig;
  // The level answers Init with two outputs, and the graph's routes must turn these into CreateAI
  // and CreatePlayer on the start points within the same frame.
  rig.Kind("level", {.inputs = {"Init", "RACE_BEGIN"},
                     .reactions = {{"Init", "CAR_NORMAL_MODE_0"}, {"Init", "CAR_NORMAL_MODE_5"}}});
  rig.Kind("startpoint", {.inputs = {"CreateAI", "CreatePlayer"}});
  rig.world.LoadLevel("scene/levels/london/london.lv");
  rig.Frames(HeadlessWorld::kLoadFrames);
  ASSERT_TRUE(rig.world.IsLoaded());
  ASSERT_TRUE(rig.world.RunEventGraph("eventgraph/level.xml"));
  rig.log.clear();
  rig.Frames(1);
  EXPECT_THAT(rig.log, ElementsAre("ent_level Init", "2 CreateAI", "startpoint_player CreatePlayer"));
  // 11 s on top of the frame already run, which covers the latest RACE_BEGIN the test above
  // accepts, 10 s plus 1.
  rig.Frames(11 * 60);
  EXPECT_EQ(rig.log.back(), "ent_level RACE_BEGIN");
}

}  // namespace
}  // namespace racecore::headless
