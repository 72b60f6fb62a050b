// Page layouts: the game's own folder, a folder with a bad file among good
// ones, and texts that are not page layouts at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/page_rig.h"
#include "headless/platform.h"
#include "headless/temp_folder.h"

namespace racecore::headless {
namespace {

using testing::PageRig;
using Log = std::vector<std::string>;

// A page "half" with widgets nested `depth` deep.
std::string Nested(std::size_t depth) {
  // Opens every widget before closing any, so they nest instead of standing side by side: a depth
  // of 2 gives two widgets, one inside the other, within the page.
  std::string text = R"(<page name="half">)";
  for (std::size_t i = 0; i < depth; ++i) text += R"(<widget name="w">)";
  for (std::size_t i = 0; i < depth; ++i) text += "</widget>";
  return text + "</page>";
}

// Each text gets its own rig, so exactly one log line can be asked for and a page left by one case
// cannot hide in the next.
TEST(HeadlessLayouts, TextThatIsNotAPageLayoutIsRefusedWithADiagnostic) {
  // The byte case passes its length of 8 because the literal starts with a NUL, at which a plain
  // conversion would stop and give an empty string. One level over the limit pins the boundary;
  // 100000 levels would strain the stack of a builder that recursed without a bound.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"empty text", ""},
      {"plain words", "a page with a button"},
      {"unclosed page", R"(<page name="half"><widget name="w">)"},
      {"another root element", R"(<layout name="half"/>)"},
      {"page without a name", R"(<page><widget name="w"/></page>)"},
      {"page with an empty name", R"(<page name=""/>)"},
      {"bytes", std::string("\0\xff\xfe<page", 8)},
      {"widgets nested too deep", Nested(HeadlessPageManager::kMaxLayoutDepth + 1)},
      {"widgets nested far too deep", Nested(100000)},
  };
  for (const auto& [label, text] : cases) {
    SCOPED_TRACE(label);
    PageRig rig;
    EXPECT_FALSE(rig.pages.LoadLayoutText(text, "bad.xml"));
    const Log lines = rig.LogLines();
    // Asserted, not just expected, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("bad.xml"), std::string::npos) << lines[0];
    // Several of the texts carry the name "half" before they go wrong, so a page registered too
    // early would be found here. The empty name covers the pages that have none.
    EXPECT_EQ(rig.pages.FindPage("half"), nullptr);
    EXPECT_EQ(rig.pages.FindPage(""), nullptr);
    // The manager goes on working.
    rig.Layout(R"(<page name="fine"/>)");
    rig.Bind();
    rig.Window("fine");
    EXPECT_EQ(rig.OpenNames(), Log{"fine"});
  }
}

// The counterpart of the "nested too deep" case: the limit itself is still allowed, and without a
// log line.
TEST(HeadlessLayouts, WidgetsNestedAsDeepAsAllowedBuild) {
  PageRig rig;
  EXPECT_TRUE(rig.pages.LoadLayoutText(Nested(HeadlessPageManager::kMaxLayoutDepth), "deep.xml"));
  EXPECT_TRUE(rig.LogLines().empty());
}

TEST(HeadlessLayouts, SecondLayoutForAPageAlreadyBuiltIsRefusedAndTheFirstPageStays) {
  PageRig rig;
  rig.Layout(R"(<page name="dup"><widget name="from_first"/></page>)");
  // Keeps the address, so the check below shows that the page is the same object and was not
  // rebuilt under the same name.
  Page* first = rig.pages.FindPage("dup");
  EXPECT_FALSE(rig.pages.LoadLayoutText(R"(<page name="dup"><widget name="from_second"/></page>)", "dup2.xml"));
  EXPECT_EQ(rig.pages.FindPage("dup"), first);
  EXPECT_NE(rig.Page("dup").Root().Find("from_first"), nullptr);
  // Together with the line above this rules out a merge: the second layout adds no widget to the
  // first page.
  EXPECT_EQ(rig.Page("dup").Root().Find("from_second"), nullptr);
  const Log lines = rig.LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("dup"), std::string::npos) << lines[0];
}

// One bad file does not fail the folder: LoadLayouts() still returns true and the bad file is
// named in the log. The broken file sorts before the good one, so a load in name order that
// stopped at the first error would miss "good".
TEST(HeadlessLayouts, FolderBuildsItsGoodLayoutsAndNamesTheBadOne) {
  testing::TempFolder folder;
  testing::WriteBytes(folder.Path() / "b_good.xml", R"(<page name="good"><widget name="good_btn"/></page>)");
  testing::WriteBytes(folder.Path() / "a_broken.xml", "<page name=");
  // The text is a valid layout, so only the file's extension can keep it out. It is also passed
  // over silently, as the single log line below belongs to the broken file.
  testing::WriteBytes(folder.Path() / "notes.txt", "<page name=\"not_a_layout_file\"/>");
  PageRig rig;
  EXPECT_TRUE(rig.pages.LoadLayouts(folder.Path()));
  EXPECT_NE(rig.pages.FindPage("good"), nullptr);
  EXPECT_EQ(rig.pages.FindPage("not_a_layout_file"), nullptr);
  const Log lines = rig.LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("a_broken.xml"), std::string::npos) << lines[0];
}

TEST(HeadlessLayouts, MissingFolderIsReportedAndBuildsNothing) {
  testing::TempFolder folder;
  PageRig rig;
  // The parent folder exists and only its child does not. This returns false, unlike a folder that
  // merely holds a bad file.
  EXPECT_FALSE(rig.pages.LoadLayouts(folder.Path() / "no_such_folder"));
  EXPECT_EQ(rig.LogLines().size(), 1u);
}

// Loads the real layouts and looks up the controls by name, so renaming or dropping one of those
// listed in a layout shows up here with its page and name.
TEST(HeadlessLayouts, GameLayoutsBuildEveryPageWithItsControls) {
  PageRig rig;
  ASSERT_TRUE(rig.pages.LoadLayouts(DefaultLayoutDir()));
  EXPECT_TRUE(rig.LogLines().empty());
  rig.pages.SetStrict(true);

  const std::vector<std::pair<std::string, Log>> pages{
      {"blackscreen", {"black_fill"}},
      {"whitescreen", {"white_fill"}},
      {"Racing_body", {"btn_game_pause"}},
      {"about", {"box_about", "st_product", "st_right", "st_team", "kftext_2", "btn_close"}},
      {"startgame", {"eff_gamelogo", "btn_start", "btn_dx_about"}},
      {"quitgame", {"dt_taskInfo", "btn_ok_exit", "btn_cancel_exit"}},
      {"Racing_model", {"btn_return_lobby", "btn_career", "btn_racer", "btn_market", "btn_open_vip", "st_dot_info",
                        "st_star", "st_cash", "st_crystal", "st_career"}},
      {"Shenya", {"page_shenya", "page_career_type", "career_1", "career_progress5", "st_new3_type", "xuang_focus",
                  "page_career_level", "pane_level_misc", "career_list", "career_scrollbar", "levelitem",
                  "btn_career_start", "st_type_level", "st_star_level", "career_dot5", "btn_left_career",
                  "btn_right_career"}},
      {"page_car", {"garage", "btn_start_car", "btn_lan_network"}},
      {"unlock_level", {"pane_unlocklevel", "st_price_unlock", "Unlock_condition", "btn_unlock", "btn_close_unlock"}},
      {"callbox2", {"dt_carconfirm_title", "st_name_carconfirm", "btn_car_confirm"}},
      {"option", {"pane_option", "pane_sound_option", "pane_control_option", "pane_tutorial_option",
                  "pane_about_option", "btn_close_option", "sld_accl", "list_help", "li_help", "st_title_help"}},
      {"users", {"st_agreement", "st_page_agreement", "btn_pre_agreement", "btn_next_agreement",
                 "btn_close_agreement"}},
      {"dxabout", {"btn_return_dxabout"}},
      {"duihuan", {"st_qq", "st_address"}},
  };
  for (const auto& [name, controls] : pages) {
    SCOPED_TRACE(name);
    Page* page = rig.pages.FindPage(name);
    // Asserted because the page is dereferenced next; a missing page ends the whole test, while a
    // missing control only adds a failure and the loop goes on.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->WidgetName(), name);
    for (const std::string& control : controls) EXPECT_NE(page->FindChild(control), nullptr) << control;
  }
  // Read after the lookups, so it covers them as well as the loading.
  EXPECT_TRUE(rig.pages.Errors().empty());
  // Being built and being shown are separate: this button was found above and still starts hidden.
  EXPECT_FALSE(rig.Control("startgame", "btn_dx_about").IsShown());
  EXPECT_TRUE(rig.Control("startgame", "btn_start").IsShown());
}

TEST(HeadlessLayouts, GameFadeClipsLastHalfASecond) {
  PageRig rig;
  ASSERT_TRUE(rig.pages.LoadLayouts(DefaultLayoutDir()));
  rig.Bind();
  const std::vector<std::pair<std::string, std::string>> fades{
      {"blackscreen", "blackIn"}, {"blackscreen", "blackOut"}, {"whitescreen", "whiteIn"}, {"whitescreen", "whiteOut"}};
  for (const auto& [page, clip] : fades) {
    SCOPED_TRACE(clip);
    Log ends;
    // The callback gets a view, so the name is copied into a string to be kept past the call.
    rig.Page(page).SetClipEndCallback([&ends](std::string_view ended) { ends.emplace_back(ended); });
    rig.Dialog(page);
    rig.Page(page).PlayClip(clip, false, true);
    // 29 frames of 1/60 s come to about 0.483 s, just short of the end; the 30th reaches 0.5 s.
    // This pins the length to within one frame, and the clip must report its end exactly once.
    rig.Frames(29, 1.0 / 60);
    EXPECT_TRUE(ends.empty());
    rig.Frames(1, 1.0 / 60);
    EXPECT_EQ(ends, Log{clip});
    rig.Close(page);
  }
}

}  // namespace
}  // namespace racecore::headless
