// Event graphs that make their own nodes, place volumes on the track, and
// fire inputs on triggers: the start, pages, control messages, conditions,
// timers and outputs; ends that free the file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "entity/tutorial_beginner.h"
#include "headless/event_graph.h"
#include "headless/platform.h"
#include "world/world_rig.h"

namespace racecore::headless {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::TrackLevel;
using testing::WorldRig;
using Kind = HeadlessWorld::PageEventKind;

// Offers node kinds that differ in what they accept, and a table of conditions that a test can
// change between frames.
struct HookRig : WorldRig {
  HookRig() {
    Kind("level", {.inputs = {"Init"}});
    // The level's Fire leads to the output Done, which the output hooks listen for. With
    // countUpdates off, the log has no Update line per frame and exact matches stay possible.
    Kind("step", {.inputs = {"Go", "Close", "Note", "Fire"}, .reactions = {{"Fire", "Done"}}, .countUpdates = false});
    Kind("gate", {.events = {"Enter"}});
    // A kind that a level may place but a graph may not make; a graph with such a node is refused.
    Kind("placed_only", {.inputs = {"Go"}, .graphNode = false});
    // An unknown name gives nullopt and not false: false means "wait until it turns true", while
    // nullopt gets the graph refused at its start. The lambda holds this, so a copied rig would
    // still read the first rig's table.
    world.SetConditions([this](std::string_view name) -> std::optional<bool> {
      const auto it = conditions.find(std::string(name));
      if (it == conditions.end()) return std::nullopt;
      return it->second;
    });
    EXPECT_TRUE(Load(TrackLevel(R"(<entity id="1" type="level" name="ent_level"/>)")));
    log.clear();
  }
  bool Run(std::string_view text, std::string_view file = "g.xml") { return world.RunEventGraphText(file, text); }
  std::map<std::string, bool> conditions{{"owned", false}};
};

TEST(GraphHookFile, ReadsNodesHooksAndEnds) {
  std::string error;
  const std::optional<GraphData> graph = ParseEventGraph(R"(<eventgraph>
      <node name="tut" type="step"/>
      <node name="a" type="gate" from="100" to="104" laneFrom="-5" laneTo="5"/>
      <on event="start" to="tut" input="Go"/>
      <on event="page_closed" page="study" to="tut" input="Close" number="2"/>
      <on event="message" control="btn" message="BN_CLICK" totype="step" input="Close" delay="1"/>
      <on event="condition" condition="owned" to="tut" input="Go"/>
      <on event="timer" at="3" to="tut" input="Go"/>
      <on event="output" from="a" output="Enter" to="tut" input="Go"/>
      <end event="page_opened" page="start_page"/>
    </eventgraph>)",
                                                         error);
  ASSERT_TRUE(graph) << error;
  ASSERT_EQ(graph->nodes.size(), 2u);
  EXPECT_FALSE(graph->nodes[0].hasVolume);
  EXPECT_TRUE(graph->nodes[1].hasVolume);
  EXPECT_EQ(graph->nodes[1].to, 104);
  EXPECT_EQ(graph->nodes[1].laneFrom, -5);
  // An end is stored as a hook too, in file order with the others, so the six <on> elements and
  // the <end> make 7. That order decides which hooks still hear the output that ends the graph.
  ASSERT_EQ(graph->hooks.size(), 7u);
  EXPECT_EQ(graph->hooks[1].trigger, GraphTrigger::PageClosed);
  EXPECT_EQ(graph->hooks[1].value, Value(2.0));
  EXPECT_EQ(graph->hooks[2].message, "BN_CLICK");
  EXPECT_EQ(graph->hooks[2].to.type, "step");
  EXPECT_EQ(graph->hooks[2].delay, 1);
  EXPECT_EQ(graph->hooks[4].at, 3);
  EXPECT_EQ(graph->hooks[5].from.name, "a");
  EXPECT_TRUE(graph->hooks[6].end);
  EXPECT_TRUE(graph->RunsOn());
}

TEST(GraphHookFile, RefusesEveryMalformedNodeHookAndEnd) {
  // Each body breaks a rule. A span must have a length, so 10 to 10 fails like a reversed one, and
  // lanes need a span to belong to. An attribute that doesn't fit the event is refused and not
  // ignored, as with the page on a start event.
  const std::vector<std::pair<std::string, const char*>> cases = {
      {R"(<node type="step"/>)", "<node> name"},
      {R"(<node name="a"/>)", "<node> type"},
      {R"(<node name="a" type="t"/><node name="a" type="u"/>)", "two nodes named a"},
      {R"(<node name="a" type="t" from="10"/>)", "needs from and to"},
      {R"(<node name="a" type="t" from="10" to="10"/>)", "begins before it ends"},
      {R"(<node name="a" type="t" from="1" to="9" laneFrom="3" laneTo="-3"/>)", "begins before it ends"},
      {R"(<node name="a" type="t" laneFrom="3"/>)", "lanes without a span"},
      {R"(<on event="soon" to="a" input="I"/>)", "no known event"},
      {R"(<on to="a" input="I"/>)", "no known event"},
      {R"(<on event="timer" to="a" input="I"/>)", "timer needs at"},
      {R"(<on event="start" page="p" to="a" input="I"/>)", "start takes no page"},
      {R"(<on event="page_opened" to="a" input="I"/>)", "<on> page"},
      {R"(<on event="message" to="a" input="I"/>)", "<on> control"},
      {R"(<on event="condition" to="a" input="I"/>)", "<on> condition"},
      {R"(<on event="output" output="O" to="a" input="I"/>)", "from and fromtype"},
      {R"(<on event="start" input="I"/>)", "to and totype"},
      {R"(<on event="start" to="a"/>)", "<on> input"},
      {R"(<end event="start" to="a"/>)", "unknown attribute to"},
      {R"(<trigger/>)", "holds <trigger>"},
  };
  for (const auto& [body, reason] : cases) {
    std::string error;
    const std::string text = "<eventgraph>" + body + "</eventgraph>";
    EXPECT_FALSE(ParseEventGraph(text, error)) << body;
    EXPECT_THAT(error, HasSubstr(reason)) << body;
  }
  std::string error;
  // Stands outside the table because the fault lies in the scene on the root element, which the
  // loop writes without attributes.
  EXPECT_FALSE(
      ParseEventGraph(R"(<eventgraph scene="menu"><node name="a" type="t" from="1" to="2"/></eventgraph>)", error));
  EXPECT_THAT(error, HasSubstr("a menu graph has no track"));
}

// Nodes are made and get their Init inside Run, before any frame. The start hook waits for the
// first frame, so it finds both nodes, and totype reaches them in the order they were made.
TEST(GraphNodes, AreMadeByTypeNamedAndInitialisedInFileOrderWhenTheGraphStarts) {
  HookRig rig;
  ASSERT_TRUE(rig.Run(R"(<eventgraph><node name="first" type="step"/><node name="second" type="step"/>
      <on event="start" totype="step" input="Go"/></eventgraph>)"));
  EXPECT_THAT(rig.log, ElementsAre("first Init", "second Init"));
  HeadlessEntity* first = rig.world.Named("first");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->TypeName(), "step");
  EXPECT_GT(first->EntityId(), 1);
  rig.Frames(1);
  EXPECT_THAT(rig.log, ElementsAre("first Init", "second Init", "first Go", "second Go"));
  // Five more frames add nothing: the start event fires once.
  rig.Frames(5);
  EXPECT_EQ(rig.log.size(), 4u);
}

TEST(GraphNodes, AGraphWhoseNodeCantBeMadeIsRefusedWithOneLineAndNothingMade) {
  HookRig rig;
  const std::vector<std::pair<std::string, const char*>> cases = {
      {R"(<node name="x" type="nobody"/>)", "no behaviour of type nobody"},
      {R"(<node name="x" type="placed_only"/>)", "placed_only is no graph node"},
      {R"(<node name="ent_level" type="step"/>)", "the name is taken"},
      {R"(<node name="x" type="gate" from="390" to="410"/>)", "past the lap"},
      {R"(<on event="condition" condition="unknown" to="ent_level" input="Init"/>)", "no condition unknown"},
  };
  for (const auto& [body, reason] : cases) {
    rig.journal.Clear();
    // A good node stands before the bad part in each text. It must not remain after the refusal,
    // so a graph is started as a whole or not at all.
    EXPECT_FALSE(rig.Run("<eventgraph><node name=\"ok\" type=\"step\"/>" + body + "</eventgraph>")) << body;
    EXPECT_THAT(rig.Logs(), ElementsAre(HasSubstr(reason))) << body;
    EXPECT_EQ(rig.world.Named("ok"), nullptr);
    EXPECT_EQ(rig.world.RunningGraphs(), 0u);
  }
  // The same kind of volume is fine with a level loaded. Without a track there is nothing to
  // measure its span on, so the start is refused.
  rig.world.Unload();
  rig.journal.Clear();
  EXPECT_FALSE(rig.Run(R"(<eventgraph><node name="x" type="gate" from="1" to="5"/></eventgraph>)"));
  EXPECT_THAT(rig.Logs(), ElementsAre(HasSubstr("no track loaded")));
}

TEST(GraphNodes, AVolumeNodeHearsEnterForEveryCarAtEveryPass) {
  HookRig rig;
  ASSERT_TRUE(rig.Run(R"(<eventgraph><node name="gate" type="gate" from="100" to="104"/></eventgraph>)"));
  std::vector<HeadlessVehicle*> cars;
  for (int i = 0; i < 2; ++i) {
    auto* body = static_cast<HeadlessVehicle*>(rig.world.CreateVehicle(VehicleKind::RivalVehicle));
    // The cars start side by side, 3 to either side of the middle. The gate has no lanes given and
    // must notice both.
    body->Entity().SetPosition({i == 0 ? -3.0 : 3.0, 0, -8.0});
    body->FollowTrack("Railway_path");
    rig.world.RegisterRaceVehicle(*body);
    body->StartDriving();
    cars.push_back(body);
  }
  rig.log.clear();
  // Two laps of the 400 m track at well over 20 m/s.
  rig.Frames(60 * 60);
  int enters = 0;
  // Searching backwards from position 0 can match at the start alone, so this tests a prefix and
  // allows for text after "Enter".
  for (const std::string& line : rig.log) enters += line.rfind("gate event Enter", 0) == 0 ? 1 : 0;
  // Two cars with at least two passes each make 4. An odd sum would mean that one car was counted
  // more often than the other.
  EXPECT_GE(enters, 4);
  EXPECT_EQ(enters % 2, 0);
}

// Page events are kept until the next frame and then handled in the order they came, so Close shut
// comes last although its hook stands second. They must work during a pause, while step times
// stand still.
TEST(GraphHooks, PagesAndMessagesFireTheirInputsAtTheNextFrameEvenWhileThePauseHolds) {
  HookRig rig;
  rig.world.HearPageEvent(Kind::Closed, "study", "", "");  // before the graph: not its own
  ASSERT_TRUE(rig.Run(R"(<eventgraph><node name="tut" type="step"/>
      <on event="page_opened" page="study" to="tut" input="Go"/>
      <on event="page_closed" page="study" to="tut" input="Close" text="shut"/>
      <on event="message" control="btn" message="BN_CLICK" to="tut" input="Note"/>
      <on event="message" control="btn" page="hud" to="tut" input="Fire"/>
    </eventgraph>)"));
  rig.log.clear();
  rig.world.Pause();
  rig.world.HearPageEvent(Kind::Opened, "other", "", "");
  rig.world.HearPageEvent(Kind::Opened, "study", "", "");
  // The hook for BN_CLICK names no page, so a click on any page's btn fires Note. Fire stays out
  // because its hook asks for the page hud.
  rig.world.HearPageEvent(Kind::Message, "menu", "btn", "BN_CLICK");
  // The hook for hud names no message, so BREAK_BEGIN is enough for Fire. Note stays out because
  // its hook wants BN_CLICK.
  rig.world.HearPageEvent(Kind::Message, "hud", "btn", "BREAK_BEGIN");
  rig.world.HearPageEvent(Kind::Closed, "study", "", "");
  EXPECT_TRUE(rig.log.empty());
  rig.Frames(1);
  EXPECT_THAT(rig.log, ElementsAre("tut Go", "tut Note", "tut Fire", "tut Close shut"));
}

// The change from false to true counts, not the state: three frames of true give one Go. The
// condition has to be seen false for a frame before the next true gives the second.
TEST(GraphHooks, AConditionFiresEachTimeItTurnsTrue) {
  HookRig rig;
  ASSERT_TRUE(rig.Run(R"(<eventgraph><node name="tut" type="step"/>
      <on event="condition" condition="owned" to="tut" input="Go"/></eventgraph>)"));
  rig.log.clear();
  rig.Frames(2);
  rig.conditions["owned"] = true;
  rig.Frames(3);
  rig.conditions["owned"] = false;
  rig.Frames(1);
  rig.conditions["owned"] = true;
  rig.Frames(1);
  EXPECT_THAT(rig.log, ElementsAre("tut Go", "tut Go"));
}

// Frame 30 sets off a chain within itself: the timer fires Fire, the node sends Done, and the
// hooks on Done run in file order. Note comes first, then the end stops the graph, so Close is not
// fired.
TEST(GraphHooks, TimersAndOutputsFireAndAnEndFreesTheFileAndDropsTheNodes) {
  HookRig rig;
  const std::string text = R"(<eventgraph><node name="tut" type="step"/>
      <on event="timer" at="0.5" to="tut" input="Fire"/>
      <on event="output" from="tut" output="Done" to="tut" input="Note"/>
      <end event="output" from="tut" output="Done"/>
      <on event="output" from="tut" output="Done" to="tut" input="Close"/>
    </eventgraph>)";
  ASSERT_TRUE(rig.Run(text));
  rig.log.clear();
  rig.Frames(29);
  EXPECT_TRUE(rig.log.empty());
  rig.Frames(1);
  // The hooks after the end hear nothing.
  EXPECT_THAT(rig.log, ElementsAre("tut Fire", "tut Note"));
  EXPECT_FALSE(rig.world.IsGraphRunning("g.xml"));
  // The graph is over at once, but its node is checked a frame later, as nodes are destroyed after
  // the frame that dropped them and not in the middle of it.
  rig.Frames(1);
  EXPECT_EQ(rig.world.Named("tut"), nullptr);
  // The file may start again, with fresh nodes.
  rig.log.clear();
  // The node's name has to be free again by now, or this start would be refused because the name
  // is taken.
  ASSERT_TRUE(rig.Run(text));
  EXPECT_THAT(rig.log, ElementsAre("tut Init"));
}

TEST(GraphHooks, MenuGraphNodesOutliveTheLevelAndUpdateWhileLevelNodesGoAtUnload) {
  HookRig rig;
  // This kind logs its updates, which is how the test sees that a menu node is still updated with
  // no level loaded and the world paused.
  rig.Kind("ticker", {.inputs = {"Go"}, .countUpdates = true});
  ASSERT_TRUE(rig.Run(R"(<eventgraph scene="menu"><node name="menu_node" type="ticker"/>
      <on event="page_opened" page="lobby" to="menu_node" input="Go"/></eventgraph>)",
                      "menu.xml"));
  ASSERT_TRUE(rig.Run(R"(<eventgraph><node name="race_node" type="step"/></eventgraph>)", "race.xml"));
  rig.world.Unload();
  EXPECT_EQ(rig.world.Named("race_node"), nullptr);
  EXPECT_FALSE(rig.world.IsGraphRunning("race.xml"));
  ASSERT_NE(rig.world.Named("menu_node"), nullptr);
  // Nodes of menu graphs take their ids from a range of their own, so they keep clear of the ids
  // in the next level that is loaded.
  EXPECT_GE(rig.world.Named("menu_node")->EntityId(), HeadlessWorld::kFirstMenuNodeId);
  rig.log.clear();
  rig.world.HearPageEvent(Kind::Opened, "lobby", "", "");
  rig.world.Pause();
  rig.Frames(1);
  EXPECT_THAT(rig.log, ElementsAre("menu_node Go", "menu_node Update"));
  // Unload leaves menu graphs alone; StopGraphs ends them too and takes their nodes along.
  rig.world.StopGraphs();
  EXPECT_EQ(rig.world.Named("menu_node"), nullptr);
  EXPECT_EQ(rig.world.RunningGraphs(), 0u);
}

TEST(GraphConditions, TheSessionsTableReadsTheGameAndRefusesNamesItLacks) {
  Session s;
  s.Boot();
  // The result is an optional, and an empty one doesn't equal false. These checks therefore also
  // show that the names are known.
  EXPECT_EQ(GraphCondition(s.game, "tutorial_beginner_done"), false);
  EXPECT_EQ(GraphCondition(s.game, "race_over"), false);
  EXPECT_EQ(GraphCondition(s.game, "tutorial_pause"), false);
  EXPECT_EQ(GraphCondition(s.game, "anything"), std::nullopt);
  // A menu graph waits for the tutorial's end, and the page opened after it.
  ASSERT_TRUE(s.world.RunEventGraphText("menu.xml", R"(<eventgraph scene="menu">
      <node name="relay" type="control_listener"/>
      <on event="condition" condition="tutorial_beginner_done" to="relay" input="OpenListener"/>
      <end event="page_opened" page="Racing_model"/></eventgraph>)"));
  // The pointer leads into the node and is good until the node is destroyed, so it is not read
  // again after the graph has ended.
  auto* relay = dynamic_cast<TutorialControlListener*>(s.world.Named("relay")->Script());
  ASSERT_NE(relay, nullptr);
  s.RunFrames(2);
  EXPECT_FALSE(relay->m_switch);
  // Setting the flag fires nothing; the condition is read in the next frame, which opens the
  // listener.
  s.game.record_racer.m_tutorial_beginner = true;
  s.RunFrames(1);
  EXPECT_TRUE(relay->m_switch);
  // The page opening is heard here but handled in the next frame, so the graph is still running
  // right after the call.
  s.game.ui.OpenWindow("Racing_model");
  EXPECT_TRUE(s.world.IsGraphRunning("menu.xml"));
  s.RunFrames(1);
  EXPECT_FALSE(s.world.IsGraphRunning("menu.xml"));
  EXPECT_EQ(s.world.Named("relay"), nullptr);
  // The node itself goes once the frame that dropped it is over, and takes
  // its registration with it.
  s.RunFrames(1);
  EXPECT_EQ(s.game.levelinfo.m_controlListener, nullptr);
  // The unknown condition is what gets this graph refused. A missing relay would not: targets are
  // looked up when an input fires.
  EXPECT_FALSE(s.world.RunEventGraphText("other.xml", R"(<eventgraph scene="menu">
      <on event="condition" condition="anything" to="relay" input="OpenListener"/></eventgraph>)"));
}

}  // namespace
}  // namespace racecore::headless
