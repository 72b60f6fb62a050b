// The settings dialog and its help list: the sensitivity slider both ways,
// saving on close, the tabs, and the help rows' layout.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menus/menus_support.h"
#include "scripts/config.h"
#include "ui/controls/slider.h"
#include "ui/script/option.h"

namespace racecore::menus_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opens the settings dialog over the title, works it with taps and slider messages, and checks the
// stored config, the bridge and the widgets. Tests that need a config value or a text in place
// beforehand open the dialog themselves, after setting it. Saving is judged by how much the save
// count grows while the dialog closes, so the count is read just before that.
std::unique_ptr<Session> WithSettings() {
  auto s = AtTitle();
  s->game.ui.OpenDialog("option");
  return s;
}

controls::Slider& SliderOf(Session& s, std::string_view name) {
  auto* slider = dynamic_cast<controls::Slider*>(Control(s, "option", name)->GetBehaviour());
  // Throwing ends the test with the slider's name instead of a null dereference.
  if (slider == nullptr) throw std::runtime_error("no slider " + std::string(name));
  return *slider;
}

// Moves a slider as a touch would: its new ratio, then its message.
void Slide(Session& s, std::string_view name, double ratio) {
  // The message carries no value, only two zeros, so the ratio must be in place before it is
  // posted.
  SliderOf(s, name).SetRatio(ratio);
  Control(s, "option", name)->PostMessage("SLD_MOVE", 0, 0);
}

TEST(SettingsDialog, SensitivitySliderStoresAndShowsTheScaler) {
  // The scale is not linear: halfway stores 1.025, while the midpoint of 0.5 and 2.8 would be
  // 1.65.
  const std::vector<std::pair<double, double>> stores{{0, 0.5}, {0.5, 1.025}, {1, 2.8}};
  for (const auto& [ratio, scaler] : stores) {
    SCOPED_TRACE(ratio);
    auto s = WithSettings();
    Tap(*s, "option", "btn_control_option");
    Slide(*s, "sld_accl", ratio);
    EXPECT_NEAR(s->game.config.GetNumber(Config::ACCL_SCALER), scaler, 1e-12);
  }
  // These pairs and the ones above fit scaler = 2.5r² - 0.2r + 0.5. That curve gives 0.5 at both
  // ratio 0 and 0.08, and the slider shows 0.08. A scaler of 0.3 lies below the curve's lowest
  // value, 0.496, and shows as 0.04, where that lowest value is.
  const std::vector<std::pair<double, double>> shows{{1, 0.489}, {0.5, 0.08}, {0.3, 0.04}};
  for (const auto& [scaler, ratio] : shows) {
    SCOPED_TRACE(scaler);
    auto s = AtTitle();
    // Set before the dialog opens, so that the slider has it to show.
    s->game.config.SetData(Config::ACCL_SCALER, scaler);
    s->game.ui.OpenDialog("option");
    Tap(*s, "option", "btn_control_option");
    EXPECT_NEAR(SliderOf(*s, "sld_accl").GetRatio(), ratio, 5e-4);
  }
}

TEST(SettingsDialog, ANonFiniteScalerReadsAsTheDefault) {
  for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    // Both values must give the ratio of scaler 1, which is therefore the default meant here.
    EXPECT_NEAR(Option::AcclRatio(bad), Option::AcclRatio(1), 1e-12);
  }
}

TEST(SettingsDialog, CloseSavesOnlyWhatChanged) {
  struct Case {
    const char* label;
    std::function<void(Session&)> act;
    bool saved;
  };
  // The second case shows that high is the level of a fresh session: choosing it counts as no
  // change, while choosing low does.
  const std::vector<Case> cases{
      {"untouched", [](Session&) {}, false},
      {"the level already set",
       [](Session& s) {
         Tap(s, "option", "btn_control_option");
         Tap(s, "option", "btn_high_option");
       },
       false},
      {"a new level",
       [](Session& s) {
         Tap(s, "option", "btn_control_option");
         Tap(s, "option", "btn_low_option");
       },
       true},
      {"a volume", [](Session& s) { Slide(s, "sld_music", 0.25); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto s = WithSettings();
    c.act(*s);
    // Read after the action, so a save made at once by a tap or a slide would not count. The save
    // has to come from closing.
    const int saves = s->bridge.SaveCount();
    const std::size_t mark = Mark(*s);
    Tap(*s, "option", "btn_close_option");
    EXPECT_FALSE(s->IsOpen("option"));
    // The steering mode is reported on every close here, even when nothing was touched and nothing
    // is saved.
    EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("ctrl_mode_set 1"));
    EXPECT_EQ(s->bridge.SaveCount() - saves, c.saved ? 1 : 0);
  }
}

TEST(SettingsDialog, GraphicsLevelIsAppliedAgainEvenWhenUnchanged) {
  auto s = WithSettings();
  Tap(*s, "option", "btn_control_option");
  Tap(*s, "option", "btn_mid_option");
  // The middle button stands for level 2, both on the bridge and in the config.
  EXPECT_EQ(s->bridge.GraphicsQuality(), 2);
  EXPECT_EQ(s->game.config.GetNumber(Config::VISUAL_LEVEL), 2);
  Tap(*s, "option", "btn_mid_option");
  EXPECT_EQ(s->bridge.GraphicsQuality(), 2);
}

TEST(SettingsDialog, ASizeChangeKeepsAPendingSave) {
  auto s = WithSettings();
  Slide(*s, "sld_sound", 0.4);
  s->Resize(0.5);
  // Read after the resize, so the save must still be pending then. If the resize lost the change,
  // closing would add 0 instead of 1.
  const int saves = s->bridge.SaveCount();
  Tap(*s, "option", "btn_close_option");
  EXPECT_EQ(s->bridge.SaveCount() - saves, 1);
}

TEST(SettingsDialog, TouchSteeringIsReportedOnClose) {
  auto s = WithSettings();
  Tap(*s, "option", "btn_control_option");
  Tap(*s, "option", "btn_touch_option");
  EXPECT_FALSE(Shown(*s, "option", "st_tag_accl"));
  EXPECT_TRUE(Shown(*s, "option", "st_tag_touch"));
  const std::size_t mark = Mark(*s);
  // Closes with the back key instead of the button, and the mode must be reported all the same,
  // now as 2.
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("option"));
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("ctrl_mode_set 2"));
}

TEST(SettingsDialog, OneTabPaneAtATime) {
  auto s = WithSettings();
  // The holder keeps just the chosen pane as its child, so switching tabs replaces the child and
  // does not merely hide it.
  HeadlessWidget* holder = Control(*s, "option", "pane_option");
  ASSERT_EQ(holder->ChildCount(), 1);
  EXPECT_EQ(holder->ChildAt(0)->WidgetName(), "pane_sound_option");
  Tap(*s, "option", "btn_tutorial_option");
  ASSERT_EQ(holder->ChildCount(), 1);
  EXPECT_EQ(holder->ChildAt(0)->WidgetName(), "pane_tutorial_option");
}

TEST(SettingsDialog, AboutTabHiddenOnBuildsWithoutTheMakersLogo) {
  auto s = AtTitle({"googleplay"});
  s->game.ui.OpenDialog("option");
  EXPECT_FALSE(Shown(*s, "option", "btn_about_option"));
  auto t = WithSettings();
  EXPECT_TRUE(Shown(*t, "option", "btn_about_option"));
}

TEST(HelpList, RowsTakeTheirTextsHeights) {
  auto s = AtTitle();
  // One line of title (46 characters fit the 460-unit row), three of text.
  s->pages.DefineTextKey("help_ctrl_title", std::string(40, 't'));
  s->pages.DefineTextKey("help_ctrl_content", std::string(120, 'x'));
  s->game.ui.OpenDialog("option");
  Tap(*s, "option", "btn_tutorial_option");
  HeadlessWidget* list = Control(*s, "option", "list_help");
  ASSERT_EQ(list->ChildCount(), 10);
  auto* row = dynamic_cast<HeadlessWidget*>(list->ChildAt(0));
  ASSERT_NE(row, nullptr);
  // At 46 characters a line, 120 characters need three lines: 3 x 20 = 60 units. With the 20-unit
  // title that leaves 20 of the 100 for gaps. Measured from the row's middle with y upward, the
  // title spans 50 to 30 and the text 22 to -38, so 8 lie between them and 12 below.
  EXPECT_DOUBLE_EQ(row->LayoutExtent().height, 100);
  EXPECT_DOUBLE_EQ(row->Find("st_title_help")->LayoutPosition().y, 40);
  EXPECT_DOUBLE_EQ(row->Find("st_title_help")->LayoutExtent().height, 20);
  EXPECT_DOUBLE_EQ(row->Find("st_desc_help")->LayoutPosition().y, -8);
  EXPECT_DOUBLE_EQ(row->Find("st_desc_help")->LayoutExtent().height, 60);
  EXPECT_EQ(row->Find("st_desc_help")->Key(), "help_ctrl_content");
  // Built once per run.
  Tap(*s, "option", "btn_sound_option");
  Tap(*s, "option", "btn_tutorial_option");
  // Coming back to the tab must not append the ten rows a second time.
  EXPECT_EQ(list->ChildCount(), 10);
}

}  // namespace
}  // namespace racecore::menus_test
