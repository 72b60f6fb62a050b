// The head-up display's minimap and brake pedal in a running race: the rival
// icons by kind of race, the player's icon over them, and the pedal's hold
// through second fingers, touch ends and lost captures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/scenario_support.h"
#include "screens/race_hud_support.h"

namespace racecore::race_test {
namespace {

// Checks the minimap and the brake pedal against a live race whose world is paused, so that
// positions stay comparable while frames still update the display. The map tests change the
// members of the unit groups, run one frame and compare the shown icons with the bodies' own map
// positions. The pedal tests send touches through the UI and count the begin and end messages
// logged since a mark, together with the car's brake, lights and NOS. The hold is one shared state
// however many fingers are down, so its messages must come in single pairs.
constexpr double kFrame = 1.0 / 60;

class RaceControlsTest : public RunningRaceTest {
 protected:
  void SetUp() override {
    Start(1, 1);
    ASSERT_TRUE(s.IsOpen("Racing_body"));
    // The cars hold still, so that the icons stand where the cars are.
    s.world.Pause();
  }
  headless::HeadlessWidget& Map() { return HudControl(s, "map_hud"); }
  // The rival icons shown on the map now.
  std::vector<headless::HeadlessWidget*> ShownRivalIcons() {
    std::vector<headless::HeadlessWidget*> icons;
    for (headless::HeadlessWidget* child : Map().Children()) {
      // The hidden template has the same name as the rival icons, so the name alone is not enough;
      // the shown flag leaves it out.
      if (child->WidgetName() == "icon_ai" && child->IsShown()) icons.push_back(child);
    }
    return icons;
  }
  // A self-driving body on the track, added to a unit group ("" for none).
  headless::HeadlessVehicle& AddBody(VehicleKind kind, std::string_view group, double progress) {
    VehicleBody* body = s.world.CreateVehicle(kind);
    body->FollowTrack("Railway_path");
    // The world hands back the general body, so the headless one with its placing and map
    // functions is looked up by entity id.
    auto& headlessBody = *s.Body(body->Entity().EntityId());
    headlessBody.PlaceAt(progress, 2, 0);
    if (!group.empty()) s.world.AddToGroup(s.world.UnitGroupNamed(group), body->Entity());
    return headlessBody;
  }
  const std::map<std::string, bool, std::less<>>& Slots() { return s.Body("Player")->Looks().slots; }
  std::size_t Posted(std::size_t mark, std::string_view control, std::string_view message) {
    // Messages are logged as page, control and text in one name, for example
    // "Racing_body.ctrl_break BREAK_BEGIN", and the count needs an exact match.
    return CountSince(s, mark, "message", "Racing_body." + std::string(control) + " " + std::string(message));
  }
};

TEST_F(RaceControlsTest, FiveRivalsGetFiveIconsAtTheirMapPointsUnderThePlayersIcon) {
  s.Frame(kFrame);
  const std::vector<headless::HeadlessWidget*> icons = ShownRivalIcons();
  ASSERT_EQ(icons.size(), 5u);
  const std::vector<int> ai = s.world.GroupMembers("AI");
  const Size2 extent = Map().LayoutExtent();
  // Icons and bodies are paired by index, so this also holds the icons to the order of the AI
  // group.
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const Vector3 at = s.Body(ai[i])->MapPosition(extent.width, extent.height);
    EXPECT_EQ(icons[i]->LayoutPosition().x, at.x);
    EXPECT_EQ(icons[i]->LayoutPosition().y, at.y);
  }
  const Vector3 own = s.Body("Player")->MapPosition(extent.width, extent.height);
  EXPECT_EQ(HudControl(s, "icon_player").LayoutPosition().x, own.x);
  // Later children are drawn on top, so the player's icon must stay last after the rival icons
  // were added.
  EXPECT_EQ(Map().Children().back()->WidgetName(), "icon_player") << "drawn over the rivals";
  EXPECT_EQ(HudControl(s, "st_map").Key(), s.game.CityInfo.Find(info().m_City)->track);
  EXPECT_FALSE(HudControl(s, "icon_ai").IsShown()) << "the template stays hidden";
}

TEST_F(RaceControlsTest, SevenRivalsStillGetFiveIconsAndTrafficNone) {
  // Two more rivals make seven in the group, but the map has room for five icons. The traffic car
  // joins no group and must not take one.
  AddBody(VehicleKind::RivalVehicle, "AI", 40);
  AddBody(VehicleKind::RivalVehicle, "AI", 60);
  AddBody(VehicleKind::TrafficVehicle, "", 80);
  s.Frame(kFrame);
  EXPECT_EQ(ShownRivalIcons().size(), 5u);
}

TEST_F(RaceControlsTest, ALanRaceOfSixMembersShowsTheFiveOthersAndNoAi) {
  // With the AI group emptied, the icons that show can come only from the Player group.
  const UnitGroup ai = s.world.UnitGroupNamed("AI");
  for (const int id : s.world.GroupMembers("AI")) s.world.RemoveFromGroup(ai, *s.world.FindEntity(id));
  std::vector<headless::HeadlessVehicle*> members;
  // Placed at 20, 40, 60, 80 and 100 along the track, so that an icon paired with the wrong member
  // can be told by its position.
  for (int i = 0; i < 5; ++i) members.push_back(&AddBody(VehicleKind::NetVehicle, "Player", 20.0 * (i + 1)));
  s.Frame(kFrame);
  const std::vector<headless::HeadlessWidget*> icons = ShownRivalIcons();
  ASSERT_EQ(icons.size(), 5u);
  const Size2 extent = Map().LayoutExtent();
  const Vector3 own = s.Body("Player")->MapPosition(extent.width, extent.height);
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const Vector3 at = members[i]->MapPosition(extent.width, extent.height);
    EXPECT_EQ(icons[i]->LayoutPosition().y, at.y) << i;
    EXPECT_FALSE(icons[i]->LayoutPosition().x == own.x && icons[i]->LayoutPosition().y == own.y)
        << "the own car has no rival icon";
  }
}

TEST_F(RaceControlsTest, ASecondFingerGivesNoSecondBeginAndAnyEndEndsTheHoldOnce) {
  const Point2 pedal = *s.ui.CentreOf("Racing_body", "ctrl_break");
  // NOS gets charge and is started first; without the assertion that it runs, the later zero would
  // not prove that braking ended it.
  PlayerCar(s)->m_NosValue = 80;
  PlayerCar(s)->OnNos();
  ASSERT_NE(PlayerCar(s)->m_NosState, 0);
  const std::size_t mark = Mark();
  s.ui.TouchBegin(1, pedal);
  EXPECT_EQ(Posted(mark, "ctrl_break", "BREAK_BEGIN"), 1u);
  EXPECT_TRUE(s.Body("Player")->Screen().brake);
  EXPECT_TRUE(Slots().at("taillight_l"));
  EXPECT_TRUE(Slots().at("taillight_r"));
  EXPECT_EQ(PlayerCar(s)->m_NosState, 0) << "braking ends NOS";
  EXPECT_EQ(HudControl(s, "ctrl_break").Key(), "btn_brake_press");

  // The count still runs from the first mark, so a total of 1 means the second finger added no
  // begin.
  s.ui.TouchBegin(2, pedal);
  EXPECT_EQ(Posted(mark, "ctrl_break", "BREAK_BEGIN"), 1u);
  // Lifting the second finger ends the hold although the first is still down. When the first is
  // lifted later, the total of ends stays at 1.
  s.ui.TouchEnd(2, pedal);
  EXPECT_EQ(Posted(mark, "ctrl_break", "BREAK_END"), 1u);
  EXPECT_FALSE(s.Body("Player")->Screen().brake);
  EXPECT_FALSE(Slots().at("taillight_l"));
  EXPECT_FALSE(Slots().at("taillight_r"));
  EXPECT_EQ(HudControl(s, "ctrl_break").Key(), "btn_brake");
  s.ui.TouchEnd(1, pedal);
  EXPECT_EQ(Posted(mark, "ctrl_break", "BREAK_END"), 1u);
}

TEST_F(RaceControlsTest, ALostCaptureEndsTheHoldOnceWithTheLightsOff) {
  s.game.config.SetData(Config::ACCL_CONTROL, false);
  // Opened again after the setting changed, so that the display is laid out for touch steering
  // before the left pedal is looked up.
  s.pages.OpenAsWindow(*s.GetPage("Racing_body"));
  const Point2 pedal = *s.ui.CentreOf("Racing_body", "ctrl_break_left");
  const std::size_t mark = Mark();
  s.ui.TouchBegin(3, pedal);
  ASSERT_EQ(Posted(mark, "ctrl_break_left", "BREAK_BEGIN"), 1u);
  // A lost capture has to act like a lifted finger, or brake and lights would stay on with no
  // touch left to end them.
  s.ui.DropAllCaptures();
  EXPECT_EQ(Posted(mark, "ctrl_break_left", "BREAK_END"), 1u);
  EXPECT_FALSE(Slots().at("taillight_l"));
  EXPECT_FALSE(s.Body("Player")->Screen().brake);
  // The late touch end and a second drop find no hold to end, so the total stays at 1.
  s.ui.TouchEnd(3, pedal);
  s.ui.DropAllCaptures();
  EXPECT_EQ(Posted(mark, "ctrl_break_left", "BREAK_END"), 1u);
}

TEST_F(RaceControlsTest, EnableSwitchesOfThePedal) {
  CarBreak& pedal = *ControlScript<CarBreak>(s, "Racing_body", "ctrl_break");
  headless::HeadlessWidget& widget = HudControl(s, "ctrl_break");
  // EnableButton works on input and tint (0.4 when off, 1 when on), while Enable further down
  // swaps the key. The two are checked apart.
  pedal.EnableButton(false);
  EXPECT_FALSE(pedal.GetEnable());
  EXPECT_FALSE(widget.IsInputEnabled());
  EXPECT_EQ(widget.Tint()[0], 0.4);
  pedal.EnableButton(true);
  EXPECT_EQ(widget.Tint()[0], 1);
  pedal.disable = "";
  pedal.Enable(false);
  EXPECT_EQ(widget.Key(), "btn_brake") << "no disabled key: the key stays";
  pedal.disable = "btn_brake_off";
  pedal.Enable(false);
  EXPECT_EQ(widget.Key(), "btn_brake_off");
  pedal.Enable(true);
  EXPECT_EQ(widget.Key(), "btn_brake");
  // A new symbol shows at once, without a press or an Enable call in between.
  pedal.SetSymbol("b2", "b2_press");
  EXPECT_EQ(widget.Key(), "b2");
}

}  // namespace
}  // namespace racecore::race_test
