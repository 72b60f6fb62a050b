// The line level: its first update starts its graph and sky once; its Init
// publishes mode, direction and the chosen car and fires the car outputs of
// its direction; cars asking "ent_level" for the direction get its answer.

#include "entity/level_line.h"

#include "race/race_support.h"
#include "scripts/game.h"

namespace racecore::race_test {
namespace {

class LevelLineTest : public RaceTest {
 protected:
  void SetUp() override {
    s.bridge.LoadLevelScene("scene/levels/race0/race0.lv");
    ASSERT_TRUE(s.RunUntilLoaded());
    line = dynamic_cast<LevelLine*>(s.world.Named("ent_level")->Script());
    ASSERT_NE(line, nullptr);
  }
  LevelLine* line = nullptr;
};

TEST_F(LevelLineTest, TheFirstUpdateStartsItsGraphAndSkyOnce) {
  s.RunFrames(3);
  EXPECT_EQ(NamesSince(s, 0, "sky"), std::vector<std::string>{"Editor/texture/area.dds"});
  EXPECT_EQ(line->m_iTriggerCount, 1);
  EXPECT_EQ(s.world.Sky(), "Editor/texture/area.dds");
  // The graph fired Init: the race manager holds the line's values.
  EXPECT_EQ(info().m_direction, 0);
  EXPECT_EQ(info().m_playerID, s.game.property_car.GetCurCarIndex());
}

TEST_F(LevelLineTest, InitPublishesAndFiresTheOutputsOfItsDirection) {
  struct Case {
    int direction;
    std::vector<std::string> outputs;
  };
  const Case cases[] = {
      {0, {"CAR_LINE_MODE_0", "CAR_LINE_MODE_1"}},
      {1, {"CAR_LINE_MODE_W_0", "CAR_LINE_MODE_W_1"}},
  };
  // Each output linked to an input of the same name that the volume lacks,
  // so the world names every output that fired, in order.
  std::string links;
  for (const char* port : {"CAR_LINE_MODE_0", "CAR_LINE_MODE_1", "CAR_LINE_MODE_W_0", "CAR_LINE_MODE_W_1"}) {
    links += std::string(R"(<link output=")") + port + R"(" target="2" input=")" + port + R"("/>)";
  }
  ASSERT_TRUE(s.world.LoadLevelText("line.lv", R"(<level><path name="Railway_path" closed="true" width="18">
      <point x="0" y="0" z="0"/><point x="0" y="0" z="100"/><point x="-50" y="0" z="50"/></path>
      <entity id="1" type="level_line" name="ent_level"><position x="0" y="0" z="0"/>)" +
                                                   links + R"(</entity>
      <entity id="2" type="AICheckInBox"><volume from="10" to="12"/></entity></level>)"));
  ASSERT_TRUE(s.RunUntilLoaded());
  line = dynamic_cast<LevelLine*>(s.world.Named("ent_level")->Script());
  ASSERT_NE(line, nullptr);
  info().m_Mode = MODE_TIMING;
  for (const Case& c : cases) {
    line->m_direction = c.direction;
    const std::size_t mark = Mark();
    s.FireInput("ent_level", "Init");
    EXPECT_EQ(line->m_Mode, MODE_TIMING);
    EXPECT_EQ(info().m_Mode, MODE_TIMING);
    EXPECT_EQ(info().m_direction, c.direction);
    EXPECT_EQ(info().m_playerID, s.game.property_car.GetCurCarIndex());
    std::vector<std::string> fired;
    for (const std::string& l : LogsSince(s, mark)) fired.push_back(l.substr(l.rfind(' ') + 1));
    EXPECT_EQ(fired, c.outputs) << c.direction;
    EXPECT_EQ(line->GetDirection(), c.direction);
  }
}

TEST_F(LevelLineTest, SetLevelTakesTheLineTableAndUnknownLinesAreRefused) {
  line->m_direction = 5;
  line->SetLevel(1);
  EXPECT_EQ(line->m_direction, 0);
  EXPECT_EQ(line->m_aiType, 1);
  const std::size_t mark = Mark();
  line->SetLevel(99);
  EXPECT_EQ(LogsSince(s, mark).size(), 1u);
}

}  // namespace
}  // namespace racecore::race_test
