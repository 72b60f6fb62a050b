// Push button, hold button and check box, driven by touches at scale 1 and 0.5.

#include "ui/controls/buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_rig.h"

namespace racecore::controls {
namespace {

using testing::ControlRig;
using testing::Posted;

// One touch event at an offset from the button's centre, in layout units.
struct Step {
  char op;  // 'd' down, 'm' move, 'u' up, 'r' all captures dropped
  // Tells fingers apart, so that a script can hold two at once. The 'r' step uses neither this nor
  // the offsets.
  int id;
  double dx = 0;
  double dy = 0;
};

// One touch script and what must be left after its last step. Scripts that end without an 'u'
// check the button while it is still held. The click count is also the expected number of sounds.
struct ButtonCase {
  const char* name;
  std::vector<Step> steps;
  int clicks;
  const char* key;  // shown at the end
  int state;
};

class ScaledButton : public ::testing::TestWithParam<double> {};

TEST_P(ScaledButton, TouchScripts) {
  // The two edge rows fix the border of the press area: 50 units from the centre still counts as
  // inside, 51 does not. Leaving the area shows the normal look but does not end the touch, so
  // sliding back in and releasing still clicks.
  const std::vector<ButtonCase> cases = {
      {"tap inside", {{'d', 1}, {'u', 1}}, 1, "btn_n", BUTTON_NORMAL},
      {"slide out, release outside", {{'d', 1}, {'m', 1, 200}, {'u', 1, 200}}, 0, "btn_n", BUTTON_NORMAL},
      {"slide out and in", {{'d', 1}, {'m', 1, 200}, {'m', 1, 10}, {'u', 1, 10}}, 1, "btn_n", BUTTON_NORMAL},
      {"held, slid just past the edge", {{'d', 1}, {'m', 1, 51}}, 0, "btn_n", BUTTON_NORMAL},
      {"held on the edge", {{'d', 1}, {'m', 1, 50, 20}}, 0, "btn_p", BUTTON_PRESS},
      {"second finger ignored", {{'d', 1}, {'d', 2, 10}}, 0, "btn_p", BUTTON_PRESS},
      {"second finger lifts first", {{'d', 1}, {'d', 2, 10}, {'u', 2, 10}, {'u', 1}}, 1, "btn_n", BUTTON_NORMAL},
      {"capture dropped while pressed", {{'d', 1}, {'r', 0}, {'u', 1}}, 0, "btn_n", BUTTON_NORMAL},
  };
  const double scale = GetParam();
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each script, so that no capture, message or sound carries over from the one
    // before.
    ControlRig rig("w_button", scale);
    const Point2 centre = rig.Centre("btn");
    for (const Step& s : c.steps) {
      // Offsets are in layout units and touches in screen units: at scale 0.5 an offset of 51
      // becomes 25.5, just past the edge at either scale.
      const Point2 p{centre.x + s.dx * scale, centre.y + s.dy * scale};
      switch (s.op) {
        case 'd':
          rig.Down(s.id, p);
          break;
        case 'm':
          rig.Move(s.id, p);
          break;
        case 'u':
          rig.Up(s.id, p);
          break;
        default:
          rig.DropAllCaptures();
          break;
      }
    }
    // The count constructor repeats the message, so zero clicks give an empty list. The first
    // parameter carries the button's id, which is the widget id until SetID changes it.
    const std::vector<Posted> want(c.clicks, Posted{"btn", "BN_CLICK", double(rig.W("btn").WidgetId()), 0});
    EXPECT_EQ(rig.Take(), want);
    // The sound belongs to the click and not to the press: a touch that slides out or loses its
    // capture stays silent.
    EXPECT_EQ(rig.Sounds().size(), static_cast<std::size_t>(c.clicks));
    EXPECT_EQ(rig.W("btn").Key(), c.key);
    EXPECT_EQ(rig.B<Button>("btn").State(), c.state);
  }
}

TEST_P(ScaledButton, SetIdAndSymbols) {
  ControlRig rig("w_button", GetParam());
  auto& button = rig.B<Button>("btn");
  EXPECT_EQ(button.GetID(), rig.W("btn").WidgetId());
  button.SetID(5);
  rig.Tap("btn");
  EXPECT_EQ(rig.Take(), (std::vector<Posted>{{"btn", "BN_CLICK", 5, 0}}));
  EXPECT_EQ(rig.Sounds(), std::vector<std::string>{"audio/click.ogg"});

  rig.Down(1, rig.Centre("btn"));
  // Changing the symbols during a press shows the new normal look at once; the new pressed look
  // appears with the next move inside.
  button.SetSymbol("new_n", "new_p");
  EXPECT_EQ(rig.W("btn").Key(), "new_n");
  rig.Move(1, rig.Centre("btn"));
  EXPECT_EQ(rig.W("btn").Key(), "new_p");
}

TEST_P(ScaledButton, EnableSwitchesAreIndependent) {
  ControlRig rig("w_button", GetParam());
  auto& button = rig.B<Button>("btn");
  // EnableButton(false) greys the button and its label and stops clicks, but keeps the normal key.
  // Enable(false), further down, switches to the disabled key where the layout has one.
  button.EnableButton(false);
  EXPECT_EQ(rig.W("btn").Tint()[0], 0.4);
  EXPECT_EQ(rig.W("btn_label").Tint()[0], 0.4);
  EXPECT_EQ(rig.W("btn").Key(), "btn_n");
  rig.Tap("btn");
  EXPECT_TRUE(rig.Take().empty());
  EXPECT_FALSE(button.GetEnable());

  button.Enable(true);  // input back, tint stays
  EXPECT_TRUE(rig.W("btn").IsInputEnabled());
  EXPECT_EQ(rig.W("btn").Tint()[0], 0.4);
  // The tap clicks although the button still looks grey, so the tint says nothing about whether
  // input is accepted.
  rig.Tap("btn");
  EXPECT_EQ(rig.Take().size(), 1u);

  button.Enable(false);
  EXPECT_EQ(rig.W("btn").Key(), "btn_d");
  EXPECT_FALSE(rig.W("btn").IsInputEnabled());

  auto& plain = rig.B<Button>("btn_plain");
  plain.Enable(false);  // no disable key: the look stays
  EXPECT_EQ(rig.W("btn_plain").Key(), "plain_n");
  EXPECT_FALSE(rig.W("btn_plain").IsInputEnabled());
  plain.EnableButton(true);
  EXPECT_EQ(rig.W("btn_plain").Tint()[0], 1);
}

TEST_P(ScaledButton, HoldButton) {
  const double scale = GetParam();
  ControlRig rig("w_button", scale);
  auto& steer = rig.B<SteerButton>("steer");
  const Point2 c = rig.Centre("steer");
  rig.Down(1, c);
  EXPECT_TRUE(steer.IsPress());
  EXPECT_EQ(rig.W("steer").Key(), "steer_p");
  // Unlike the push button, the hold button stays pressed however far the finger slides; here it
  // is 400 and 300 units off.
  rig.Move(1, {c.x + 400 * scale, c.y + 300 * scale});
  EXPECT_TRUE(steer.IsPress());
  rig.Up(1, {c.x + 400 * scale, c.y + 300 * scale});
  EXPECT_FALSE(steer.IsPress());
  EXPECT_EQ(rig.W("steer").Key(), "steer_n");

  steer.EventReleaseCapture();  // not pressed: nothing
  EXPECT_FALSE(steer.IsPress());
  rig.Down(2, c);
  // Losing the capture ends the hold without a lift. The late touch end is then answered with 0
  // and must not change the state.
  steer.EventReleaseCapture();
  EXPECT_FALSE(steer.IsPress());
  EXPECT_EQ(steer.EventTouchEnd(2, c.x, c.y), 0);
  rig.Up(2, c);
  EXPECT_FALSE(steer.IsPress());
  // A hold button posts no messages in all of this; its state is read through IsPress.
  EXPECT_TRUE(rig.Take().empty());

  steer.SetID(7);
  EXPECT_EQ(steer.GetID(), 7);
  steer.EnableButton(false);
  EXPECT_EQ(rig.W("steer").Tint()[1], 0.4);
  rig.Down(3, c);
  EXPECT_FALSE(steer.IsPress());
}

TEST_P(ScaledButton, CheckBox) {
  ControlRig rig("w_button", GetParam());
  auto& box = rig.B<CheckBox>("chk");
  rig.Tap("chk");
  EXPECT_TRUE(box.GetCheck());
  EXPECT_EQ(rig.W("chk").Key(), "chk_c");
  rig.Tap("chk");
  EXPECT_FALSE(box.GetCheck());
  EXPECT_EQ(rig.Take(), (std::vector<Posted>{{"chk", "BN_CHECK", 0, 0}, {"chk", "BN_UNCHECK", 0, 0}}));
  // Two taps post two messages, but the whole run has just one sound.
  EXPECT_EQ(rig.Sounds(), std::vector<std::string>{"audio/check.ogg"});
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledButton, ::testing::Values(1.0, 0.5));

// A series of calls on a fresh check box, the messages it must post in order, and its final state.
struct CheckCase {
  const char* name;
  std::vector<int> calls;  // 1 SetCheck(true), 0 SetCheck(false), 11 Check(true), 10 Check(false)
  std::vector<std::string> posted;
  bool checked;
};

TEST(CheckBox, SetCheckPostsOnChangeAndBeforeTheFirstSet) {
  // The first SetCheck posts even when it changes nothing: {0} gives BN_UNCHECK on a box that
  // starts unchecked. Check alters state and look but does not count as that first set, so in {11,
  // 1} the SetCheck(true) still posts although the box is already checked.
  const std::vector<CheckCase> cases = {
      {"first SetCheck(true)", {1}, {"BN_CHECK"}, true},
      {"second SetCheck(true) silent", {1, 1}, {"BN_CHECK"}, true},
      {"first SetCheck(false) still posts", {0}, {"BN_UNCHECK"}, false},
      {"then silent", {0, 0}, {"BN_UNCHECK"}, false},
      {"Check leaves the box unset", {11, 1}, {"BN_CHECK"}, true},
      {"Check never posts", {11, 10, 11}, {}, true},
      {"toggles", {1, 0, 1}, {"BN_CHECK", "BN_UNCHECK", "BN_CHECK"}, true},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlRig rig("w_button");
    auto& box = rig.B<CheckBox>("chk");
    for (int call : c.calls) {
      // Codes from 10 up go to Check and the others to SetCheck; the last digit is the value, so
      // 11 is Check(true).
      if (call >= 10) {
        box.Check(call == 11);
      } else {
        box.SetCheck(call == 1);
      }
    }
    std::vector<std::string> names;
    for (const Posted& p : rig.Take()) names.push_back(p.name);
    EXPECT_EQ(names, c.posted);
    EXPECT_EQ(box.GetCheck(), c.checked);
    // The look must follow the state whichever of the two calls set it.
    EXPECT_EQ(rig.W("chk").Key(), c.checked ? "chk_c" : "chk_n");
  }
}

}  // namespace
}  // namespace racecore::controls
