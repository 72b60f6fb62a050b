// The plain trigger volume: it passes entries and leaves while enabled, and
// with bTriggerOnce only its first entry until it is armed anew.

#include "entity/checkin_box.h"
#include "race/zone_support.h"

namespace racecore::race_test {
namespace {

// Each test makes an AICheckInBox entity, sends it cars with Enter and Leave, and compares the
// answer (1 when passed, 0 when ignored) with what the entity fired.
class ZoneVolumeTest : public ZoneTest {
 protected:
  // The cast is dereferenced unchecked, so this works only for an entity whose script is an
  // AICheckInBox.
  AICheckInBox& Box(TestEntity& entity) { return *dynamic_cast<AICheckInBox*>(entity.script.get()); }
};

TEST_F(ZoneVolumeTest, AnEnabledVolumePassesEveryEntryAndLeaveOfAnyCar) {
  TestEntity& box = Make("AICheckInBox");
  const double ids[] = {IdOf(*player), IdOf(*ai), TrafficId()};
  for (const double id : ids) {
    EXPECT_EQ(Enter(box, id), 1);
    EXPECT_EQ(Leave(box, id), 1);
  }
  // Three cars with one entry and one leave each make six; the assert guards the indexing below.
  ASSERT_EQ(box.fired.size(), 6u);
  EXPECT_EQ(box.fired[0], "Enter " + ValueText(ids[0]));
  EXPECT_EQ(box.fired[1], "Leave " + ValueText(ids[0]));
  // Index 2 is the second car's entry, after the first car's two events.
  EXPECT_EQ(box.notified[2], "Enter " + ValueText(ids[1]) + " 0");
  EXPECT_EQ(Box(box).m_iTriggerCount, 3) << "leaves are not counted";
}

TEST_F(ZoneVolumeTest, ADisabledVolumeAnswersZeroUntilEnabled) {
  TestEntity& box = Make("AICheckInBox", {{"bEnable", false}});
  EXPECT_EQ(Enter(box, IdOf(*player)), 0);
  EXPECT_EQ(Leave(box, IdOf(*player)), 0);
  EXPECT_TRUE(box.fired.empty());
  box.script->Input("Enable", Value{});
  EXPECT_EQ(Enter(box, IdOf(*player)), 1);
  box.script->Input("Disable", Value{});
  // The entry had passed, but its leave is still ignored once the volume is disabled.
  EXPECT_EQ(Leave(box, IdOf(*player)), 0);
  EXPECT_EQ(box.fired.size(), 1u);
}

TEST_F(ZoneVolumeTest, ATriggerOnceVolumePassesOnlyItsFirstEntryUntilArmedAnew) {
  TestEntity& box = Make("AICheckInBox", {{"bTriggerOnce", true}});
  EXPECT_EQ(Enter(box, IdOf(*ai)), 1);
  EXPECT_EQ(Leave(box, IdOf(*ai)), 0) << "the counted car's own leave is ignored too";
  EXPECT_EQ(Enter(box, IdOf(*player)), 0);
  EXPECT_EQ(box.fired.size(), 1u);
  // The flag is already true here; setting it again is what arms the volume for one more entry.
  Box(box).SetTriggerOnce(true);
  EXPECT_EQ(Enter(box, IdOf(*player)), 1);
  EXPECT_EQ(box.fired.size(), 2u);
}

}  // namespace
}  // namespace racecore::race_test
