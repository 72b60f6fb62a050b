// Radio groups: three radios in a group box, material radios, and the group's
// exchange of RADIO_CHECK and RADIO_SETCHECK.

#include "ui/controls/radios.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_rig.h"

namespace racecore::controls {
namespace {

using testing::ControlRig;
using testing::Posted;

const char* const kRadios[] = {"radio1", "radio2", "radio3"};

// Counts by State(), not by skin. A disabled radio answers RADIO_DISABLE, so it adds nothing here
// even while it still shows the checked skin.
int CheckedCount(ControlRig& rig) {
  int checked = 0;
  for (const char* name : kRadios) checked += rig.B<RadioButton>(name).State() == RADIO_CHECKED ? 1 : 0;
  return checked;
}

class ScaledRadio : public ::testing::TestWithParam<double> {};

TEST_P(ScaledRadio, ExactlyOneCheckedAfterAnyTouches) {
  ControlRig rig("w_radio", GetParam());
  // Taps in a fixed but mixed order, with silent and posting checks between.
  const int order[] = {0, 2, 2, 1, 0, 1, 2, 0};
  // The sequence includes a repeat (index 2 twice in a row), so a tap on the radio that is already
  // checked must also leave exactly one checked.
  for (int i = 0; i < 8; ++i) {
    rig.Tap(kRadios[order[i]]);
    EXPECT_EQ(CheckedCount(rig), 1) << i;
    EXPECT_EQ(rig.B<RadioButton>(kRadios[order[i]]).State(), RADIO_CHECKED);
    // True after the taps at i = 2 and i = 5. The first checks radio1, since (2 + 1) % 3 = 0, and
    // the second checks radio3. The tap at i = 6 therefore lands on a radio that was checked
    // silently rather than by touch.
    if (i % 3 == 2) {
      rig.B<RadioButton>(kRadios[(order[i] + 1) % 3]).SetCheck(true);
      EXPECT_EQ(CheckedCount(rig), 1);
    }
  }
}

TEST_P(ScaledRadio, TouchingTheCheckedOnePostsNothing) {
  ControlRig rig("w_radio", GetParam());
  rig.Tap("radio2");
  // Take() hands over the posts gathered so far and clears them, so the next Take() shows only
  // what the second tap added. Sounds() keeps growing instead, which is why its size is still 1 at
  // the end.
  EXPECT_EQ(rig.Take(), (std::vector<Posted>{{"radio2", "BN_CLICK", double(rig.W("radio2").WidgetId()), 0}}));
  EXPECT_EQ(rig.Sounds().size(), 1u);
  rig.Tap("radio2");
  EXPECT_TRUE(rig.Take().empty());
  EXPECT_EQ(rig.Sounds().size(), 1u);
  EXPECT_EQ(rig.W("radio2").Key(), "r_s");
  EXPECT_EQ(rig.W("radio1").Key(), "r_n");
}

// The second argument of SetCheck asks for a BN_CLICK post. Without it the check is silent, and
// even with it no touch sound plays. Unchecking radio1 goes through the group and posts nothing of
// its own.
TEST_P(ScaledRadio, SetCheckWithPostingOnAnother) {
  ControlRig rig("w_radio", GetParam());
  rig.B<RadioButton>("radio1").SetCheck(true);  // silent
  EXPECT_TRUE(rig.Take().empty());
  rig.B<RadioButton>("radio1").SetCheck(true, true);  // already checked: nothing
  EXPECT_TRUE(rig.Take().empty());
  rig.B<RadioButton>("radio3").SetCheck(true, true);
  EXPECT_EQ(rig.Take(), (std::vector<Posted>{{"radio3", "BN_CLICK", double(rig.W("radio3").WidgetId()), 0}}));
  EXPECT_EQ(rig.B<RadioButton>("radio1").State(), RADIO_NORMAL);
  EXPECT_EQ(CheckedCount(rig), 1);
  EXPECT_TRUE(rig.Sounds().empty());
}

TEST_P(ScaledRadio, DisabledRadio) {
  ControlRig rig("w_radio", GetParam());
  auto& radio = rig.B<RadioButton>("radio1");
  // The id is kept as a double because posts carry it in a numeric parameter.
  const double id = rig.W("radio1").WidgetId();
  radio.SetCheck(true);
  radio.Enable(false);
  EXPECT_EQ(radio.State(), RADIO_DISABLE);
  EXPECT_EQ(rig.W("radio1").Key(), "r_s");
  EXPECT_EQ(rig.W("radio1").Tint()[0], 0.4);
  rig.Tap("radio1");  // input off
  EXPECT_EQ(radio.State(), RADIO_DISABLE);
  rig.B<RadioButton>("radio2").SetCheck(true);  // the group's RADIO_SETCHECK leaves it
  EXPECT_EQ(rig.W("radio1").Key(), "r_s");
  // Enabling sets the state back to normal but leaves the skin alone. The radio was checked when
  // it was disabled, so it reads RADIO_NORMAL while still showing "r_s", until a later check
  // brings the two together.
  radio.Enable(true);
  EXPECT_EQ(radio.State(), RADIO_NORMAL);
  EXPECT_EQ(rig.W("radio1").Key(), "r_s");
  EXPECT_EQ(rig.W("radio1").Tint()[0], 1);
  // Just the two Enable calls posted. The tap while disabled and both silent SetCheck calls left
  // no trace.
  EXPECT_EQ(rig.Take(), (std::vector<Posted>{{"radio1", "RADIO_DISABLE", id, 0}, {"radio1", "RADIO_ENABLE", id, 0}}));
  rig.Tap("radio1");
  EXPECT_EQ(radio.State(), RADIO_CHECKED);
  EXPECT_EQ(CheckedCount(rig), 1);
}

// Material radios differ from plain ones in two ways: a tap on a checked one posts BN_CLICK again,
// and a disabled one changes its material but keeps its input on.
TEST_P(ScaledRadio, MaterialRadios) {
  ControlRig rig("w_radio", GetParam());
  auto& first = rig.B<MRadioButton>("mradio1");
  const double id = rig.W("mradio1").WidgetId();
  EXPECT_EQ(rig.W("mradio1").SkinMaterial(), "m_n");
  rig.Tap("mradio1");
  rig.Tap("mradio1");  // checked again: reports again, no sound
  EXPECT_EQ(rig.Take(), (std::vector<Posted>{{"mradio1", "BN_CLICK", id, 0}, {"mradio1", "BN_CLICK", id, 0}}));
  EXPECT_EQ(rig.Sounds().size(), 1u);
  EXPECT_EQ(rig.W("mradio1").SkinMaterial(), "m_s");

  rig.Tap("mradio2");
  EXPECT_EQ(first.State(), MATERIAL_RADIO_NORMAL);
  EXPECT_EQ(rig.W("mradio1").SkinMaterial(), "m_n");
  // Drops the posts made by tapping mradio2, so the list compared below starts at Enable(false).
  rig.Take();

  first.Enable(false);
  EXPECT_EQ(rig.W("mradio1").SkinMaterial(), "m_d");
  EXPECT_TRUE(rig.W("mradio1").IsInputEnabled());
  rig.Tap("mradio1");  // still takes touches: checks, reports, no sound
  EXPECT_EQ(first.State(), MATERIAL_RADIO_CHECKED);
  EXPECT_EQ(rig.Take(), (std::vector<Posted>{{"mradio1", "RADIO_DISABLE", id, 0}, {"mradio1", "BN_CLICK", id, 0}}));
  EXPECT_EQ(rig.Sounds().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledRadio, ::testing::Values(1.0, 0.5));

// Each case starts with radio1 checked, so RADIO_NORMAL proves that the message unchecked it. The
// number 1.0 and the text "true" both uncheck, as false does. The message counts as handled (1) in
// all four cases, while an unknown name answers 0.
TEST(GroupBox, SetCheckTakesOnlyTheBooleanTrue) {
  ControlRig rig("w_radio");
  auto& group = rig.W("group");
  const struct {
    Value p0;
    int state;
  } cases[] = {{true, RADIO_CHECKED}, {1.0, RADIO_NORMAL}, {std::string("true"), RADIO_NORMAL}, {false, RADIO_NORMAL}};
  for (const auto& c : cases) {
    rig.B<RadioButton>("radio1").SetCheck(true);
    EXPECT_EQ(group.SendToWidget(rig.W("radio1"), "RADIO_SETCHECK", c.p0, 0.0), 1);
    EXPECT_EQ(rig.B<RadioButton>("radio1").State(), c.state) << ValueText(c.p0);
    rig.B<RadioButton>("radio1").SetCheck(false);
  }
  EXPECT_EQ(group.SendToWidget(rig.W("radio1"), "OTHER", true, 0.0), 0);
}

// The first parameter is the id of the radio that was checked. When it matches no child, whether
// negative, fractional, text or empty, the group must not send unchecks, or radio1 would lose its
// check with no other radio taking it.
TEST(GroupBox, UnknownSenderIdSendsNothing) {
  ControlRig rig("w_radio");
  rig.B<RadioButton>("radio1").SetCheck(true);
  auto& group = rig.B<GroupBox>("group");
  for (const Value& p0 : {Value(-5.0), Value(1.5), Value(std::string("x")), Value()}) {
    EXPECT_EQ(group.Event_Radio_Check("RADIO_CHECK", p0, 0.0), 0);
    EXPECT_EQ(rig.B<RadioButton>("radio1").State(), RADIO_CHECKED);
  }
}

TEST(GroupBox, AddedChildJoinsTheGroup) {
  ControlRig rig("w_radio");
  auto& group = rig.B<GroupBox>("group");
  // mradio2 moves into the radio group; from there its checks uncheck the others.
  group.AddChild(rig.W("mradio2"));
  EXPECT_EQ(rig.W("mradio2").WidgetParent(), &rig.W("group"));
  rig.B<RadioButton>("radio1").SetCheck(true);
  // A plain radio and a material radio exclude each other once they share a group, so the exchange
  // doesn't depend on the kind of radio.
  rig.B<MRadioButton>("mradio2").SetCheck(true);
  EXPECT_EQ(rig.B<RadioButton>("radio1").State(), RADIO_NORMAL);
  // The group itself can't be added into itself.
  group.AddChild(rig.W("group"));
  EXPECT_EQ(rig.W("group").WidgetParent(), &rig.page);
}

}  // namespace
}  // namespace racecore::controls
