// The headless entity world: loading over frames, binding, names, links,
// listeners, groups, contact classes, pause and unload.

#include "headless/world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "world/world_rig.h"

namespace racecore::headless {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::Probe;
using testing::TrackLevel;
using testing::WorldRig;

// A level entity, two start points and a lap line whose type no behaviour has.
const std::string kGrid = TrackLevel(R"(
  <entity id="3" type="startpoint"><position x="0" y="0" z="-8"/></entity>
  <entity id="1" type="level" name="ent_level">
    <link output="Spawn" target="3" input="Create" delay="0"/>
    <link output="Spawn" target="2" input="Create"/>
    <link output="Later" target="2" input="Create" delay="0.5"/>
    <link output="Later" target="3" input="Create" delay="0.25"/>
    <listener target="2"/>
  </entity>
  <entity id="2" type="startpoint" name="startpoint_player"><position x="3" y="0" z="-8"/>
    <property key="bEnable" bool="true"/><property key="label" text=""/><property key="count" number="2"/>
  </entity>
  <entity id="7" type="round"/>
)");

struct GridRig : WorldRig {
  GridRig() {
    Kind("level", {.inputs = {"Init", "Go", "GoLater"}, .reactions = {{"Go", "Spawn"}, {"GoLater", "Later"}}});
    Kind("startpoint", {.inputs = {"Create"}, .events = {"Hello"}});
  }
};

TEST(WorldLoading, SpansThreeFramesThenBindsTheLevelFirstAndTheOthersInFileOrder) {
  GridRig rig;
  ASSERT_TRUE(rig.world.LoadLevelText("grid.lv", kGrid));
  EXPECT_TRUE(rig.world.IsLoading());
  rig.world.Frame(WorldRig::kFrame);
  rig.world.Frame(WorldRig::kFrame);
  EXPECT_TRUE(rig.world.IsLoading());
  EXPECT_EQ(rig.world.Entity(1), nullptr);
  EXPECT_TRUE(rig.log.empty());
  rig.world.Frame(WorldRig::kFrame);
  EXPECT_FALSE(rig.world.IsLoading());
  EXPECT_TRUE(rig.world.IsLoaded());
  EXPECT_THAT(rig.log, ElementsAre("ent_level Init", "3 Init", "startpoint_player Init"));
  // The lap line's type has no behaviour: it is there, unbound, with one line.
  ASSERT_NE(rig.world.Entity(7), nullptr);
  EXPECT_EQ(rig.world.Entity(7)->Script(), nullptr);
  EXPECT_THAT(rig.Logs(), ElementsAre(HasSubstr("entity 7 (round)")));
}
}  // namespace
}  // namespace racecore::headless
