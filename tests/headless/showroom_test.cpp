// The headless showroom, unit effects and display name of the native layer,
// and clips that play on to a point and hold there.

#include "headless/showroom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "headless/page_rig.h"
#include "headless/platform.h"

namespace racecore::headless {
namespace {

using testing::PageRig;

// Colours are set before any car is loaded, so the paint has to be kept by the showroom and not by
// the car. The test then swaps models back and forth to pin down which state belongs to a model
// (its unit) and which to the showroom (paint and decal).
TEST(HeadlessShowroom, PaintStaysOverALoadAndEachModelKeepsItsUnit) {
  Session s;
  Showroom* room = s.bridge.GetShowroom();
  ASSERT_NE(room, nullptr);
  HeadlessShowroom& shown = s.bridge.ShowroomStandIn();
  EXPECT_EQ(room->ShowCarUnit(), nullptr) << "no car yet";

  room->SetBodyColor(2, 1.392157, 0.592157, 0.831373, true);
  room->LoadShowCar("obj/porsche_911/porsche_911.zc", 0.31);
  EXPECT_EQ(shown.Model(), "obj/porsche_911/porsche_911.zc");
  EXPECT_EQ(shown.Height(), 0.31);
  EXPECT_EQ(shown.BodyColor(2), (HeadlessShowroom::Layer{1.392157, 0.592157, 0.831373, true}))
      << "colours beyond 1 pass unclamped and survive the load";
  EXPECT_FALSE(shown.IsDecalOn());

  PlacedEntity* porsche = room->ShowCarUnit();
  ASSERT_NE(porsche, nullptr);
  room->LoadShowCar("obj/audi_tt/audi_tt.zc", 0.2);
  PlacedEntity* audi = room->ShowCarUnit();
  EXPECT_NE(audi, porsche);
  // The same path gives back the same pointer, so a unit is kept for each model across loads of
  // others. Code that remembered the first car's unit can still compare against it after another
  // car was shown.
  room->LoadShowCar("obj/porsche_911/porsche_911.zc", 0.31);
  EXPECT_EQ(room->ShowCarUnit(), porsche);
  EXPECT_LT(porsche->EntityId(), 0) << "outside the world's ids";

  room->SetDecal("obj/porsche_911/porsche_911_tz01.jpg", false);
  EXPECT_TRUE(shown.IsDecalOn());
  EXPECT_FALSE(shown.DecalAnimated());
  // Setting a colour only switches the decal off; its file name stays readable. Ask IsDecalOn()
  // and not Decal() to learn whether the decal shows.
  room->SetBodyColor(0, 1, 0, 0, false);
  EXPECT_FALSE(shown.IsDecalOn()) << "a colour takes the decal's place";
  EXPECT_EQ(shown.Decal(), "obj/porsche_911/porsche_911_tz01.jpg");

  const std::vector<std::string> trace = s.journal.NamesOf("showroom");
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace[0], "colour 2 1.392157 0.592157 0.831373 animate");
  EXPECT_EQ(trace[1], "load obj/porsche_911/porsche_911.zc 0.31");
}

// Yaw wraps while pitch stops at its bounds. A turn of 0.5 gives 90 degrees, so a turn of 1 adds
// 180: 90 + 180 = 270, which is kept as -90. A tilt of 1 gives 45, and the second one ends at
// kPitchMax.
TEST(HeadlessShowroom, DragsTurnAndTiltTheOrbitCameraWithinItsBounds) {
  Session s;
  Showroom& room = *s.bridge.GetShowroom();
  HeadlessShowroom& shown = s.bridge.ShowroomStandIn();
  room.TurnShowCar(0.5);
  EXPECT_DOUBLE_EQ(shown.Yaw(), 90);
  room.TurnShowCar(1);
  EXPECT_DOUBLE_EQ(shown.Yaw(), -90) << "kept within a turn";
  room.TiltShowCar(1);
  EXPECT_DOUBLE_EQ(shown.Pitch(), 45);
  room.TiltShowCar(1);
  EXPECT_DOUBLE_EQ(shown.Pitch(), HeadlessShowroom::kPitchMax);
  room.TiltShowCar(-5);
  EXPECT_DOUBLE_EQ(shown.Pitch(), HeadlessShowroom::kPitchMin);
  room.SetShowroomShown(true);
  EXPECT_TRUE(shown.IsShown());
  room.SetShowroomShown(false);
  EXPECT_FALSE(shown.IsShown());
}

TEST(HeadlessShowroom, BadNumbersAndSlotsAreRefusedWithOneLineEach) {
  Session s;
  Showroom& room = *s.bridge.GetShowroom();
  HeadlessShowroom& shown = s.bridge.ShowroomStandIn();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Counted after the session is set up, so that lines logged during setup don't disturb the sum
  // of six, one for each refused call.
  const std::size_t before = s.LogLines().size();
  room.TurnShowCar(nan);
  room.TiltShowCar(std::numeric_limits<double>::infinity());
  room.SetBodyColor(3, 1, 1, 1, false);
  room.SetBodyColor(-1, 1, 1, 1, false);
  // One bad component refuses the whole colour: slot 0 must still equal a default Layer, with no
  // part of the new values written.
  room.SetBodyColor(0, nan, 1, 1, false);
  // A bad height refuses the load before the model is taken over, so Model() stays empty.
  room.LoadShowCar("obj/x.zc", nan);
  EXPECT_EQ(s.LogLines().size(), before + 6);
  EXPECT_EQ(shown.Yaw(), 0);
  EXPECT_EQ(shown.Pitch(), 0);
  EXPECT_EQ(shown.BodyColor(0), HeadlessShowroom::Layer{});
  EXPECT_EQ(shown.Model(), "");
}

// GetShowroom() can answer null, so a caller has to check it before use. The other tests here
// dereference it directly because a session has a showroom by default.
TEST(HeadlessShowroom, AHostWithoutAShowroomGivesNone) {
  Session s;
  s.bridge.SetShowroomAvailable(false);
  EXPECT_EQ(s.bridge.GetShowroom(), nullptr);
}

TEST(HeadlessUnitEffects, AreRecordedOnTheirUnitAndRefusedWithoutOne) {
  Session s;
  Showroom& room = *s.bridge.GetShowroom();
  // A car must be loaded first, since ShowCarUnit() is null until then and an effect without a
  // unit is refused.
  room.LoadShowCar("obj/porsche_911/porsche_911.zc", 0.31);
  s.bridge.PlayUnitEffect("scene/effects/car_effects/dec_car_buy.zdx", {0, 0.29, 0}, room.ShowCarUnit());
  ASSERT_EQ(s.bridge.UnitEffects().size(), 1u);
  EXPECT_EQ(s.bridge.UnitEffects()[0].file, "scene/effects/car_effects/dec_car_buy.zdx");
  EXPECT_EQ(s.bridge.UnitEffects()[0].offset, (Vector3{0, 0.29, 0}));
  EXPECT_EQ(s.bridge.UnitEffects()[0].unit, room.ShowCarUnit()->EntityId());
  EXPECT_EQ(s.journal.NamesOf("effect"), std::vector<std::string>{"scene/effects/car_effects/dec_car_buy.zdx"});

  const std::size_t before = s.LogLines().size();
  s.bridge.PlayUnitEffect("scene/effects/car_effects/dec_car_upgrade.zdx", {0, 0, 0}, nullptr);
  EXPECT_EQ(s.bridge.UnitEffects().size(), 1u);
  EXPECT_EQ(s.LogLines().size(), before + 1);
}

TEST(HeadlessDisplayName, IsSettableUtf8) {
  Session s;
  EXPECT_EQ(s.bridge.GetPlayerDisplayName(), "Player");
  s.bridge.SetPlayerDisplayName("车手 Ünal");
  EXPECT_EQ(s.bridge.GetPlayerDisplayName(), "车手 Ünal");
}

TEST(HeadlessWidgetClips, PlayClipToRunsOnToItsPointAndHoldsThereWithoutEnding) {
  PageRig rig;
  rig.Layout(R"(
<page name="bars">
  <widget name="bar"><clip name="fill" length="1"/><widget name="mask"><clip name="fill" length="1"/></widget></widget>
</page>)");
  rig.Window("bars");
  HeadlessWidget& bar = rig.Control("bars", "bar");
  HeadlessWidget& mask = rig.Control("bars", "mask");
  bar.PlayClip("fill", false, true);
  mask.PlayClip("fill", false, true);
  bar.PlayClipTo(0.36, true);
  EXPECT_EQ(bar.ClipSeek("fill"), std::nullopt) << "it plays there first";
  // Ten frames of 0.1 cover the clip's whole length of 1, so a clip that ignored its point would
  // have finished. The point 0.36 lies between the frames at 0.3 and 0.4, so the hold has to land
  // on the point itself and not on a frame. Only bar was told to stop, yet mask, nested in it,
  // must hold there too.
  rig.Frames(10, 0.1);
  EXPECT_EQ(bar.ClipSeek("fill"), 0.36);
  EXPECT_EQ(mask.ClipSeek("fill"), 0.36);
  EXPECT_EQ(bar.RunningClips(), std::vector<std::string>{"fill"}) << "a held clip never ends";

  // A restart plays from the start again and ends as usual.
  bar.PlayClip("fill", false, true);
  // Eleven frames and not ten: ten steps of 0.1 add up to just under 1 in doubles, which could
  // leave the clip unfinished.
  rig.Frames(11, 0.1);
  EXPECT_TRUE(bar.RunningClips().empty());

  // Asked for a point it is already past, it goes back there.
  mask.PlayClip("fill", false, true);
  // About 0.5 into the clip, past the 0.2 asked for next. No frame runs after that call, so the
  // jump back has to happen at once.
  rig.Frames(5, 0.1);
  mask.PlayClipTo(0.2, false);
  EXPECT_EQ(mask.ClipSeek("fill"), 0.2);
  const std::size_t before = rig.LogLines().size();
  mask.PlayClipTo(std::numeric_limits<double>::quiet_NaN(), false);
  EXPECT_EQ(rig.LogLines().size(), before + 1);
}

}  // namespace
}  // namespace racecore::headless
