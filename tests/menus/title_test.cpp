// The title page: its buttons by channel, the start by the tutorial flag,
// the exit rule, the back key and the agreement tick.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menus/menus_support.h"
#include "scripts/system_event.h"

namespace racecore::menus_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One row of the channel table. The label names the row in a failure trace, channel and language
// go to AtTitle, and the flags are the expected visibility in the same order as the checks below.
// Rows are filled by position, so a new flag has to be inserted at the same place in every row or
// the later values shift silently.
struct Visibility {
  const char* label;
  std::string channel;
  std::string language;
  bool rate, crystal, leaderboard, cancel, sns, promotion, moreGame, support, cloud, lumorixRow;
};

TEST(TitlePage, SideButtonsFollowTheChannel) {
  // The two android_lumorix rows differ only in language and in the last flag, so the agreement
  // row needs both that channel and chs; with en it stays hidden.
  const std::vector<Visibility> cases{
      {"ios", "ios", "en", true, false, false, false, true, false, true, false, true, false},
      {"googleplay", "googleplay", "en", true, false, true, false, true, false, false, false, false, false},
      {"wp8", "wp8", "en", true, false, true, true, false, true, true, false, false, false},
      {"android_lumorix chs", "android_lumorix", "chs", false, true, true, true, false, true, false, true, false, true},
      {"android_lumorix en", "android_lumorix", "en", false, true, true, true, false, true, false, true, false, false},
      {"other", "", "en", true, true, false, true, false, true, false, false, false, false},
  };
  // Each row gets a session of its own, so nothing shown for one channel can carry over to the
  // next.
  for (const Visibility& c : cases) {
    SCOPED_TRACE(c.label);
    auto s = AtTitle({c.channel, c.language});
    EXPECT_EQ(Shown(*s, "startgame", "btn_rate"), c.rate);
    EXPECT_EQ(Shown(*s, "startgame", "st_crystal_rate"), c.crystal);
    EXPECT_EQ(Shown(*s, "startgame", "btn_leaderboard"), c.leaderboard);
    EXPECT_EQ(Shown(*s, "startgame", "btn_cancel"), c.cancel);
    EXPECT_EQ(Shown(*s, "startgame", "btn_sns"), c.sns);
    EXPECT_EQ(Shown(*s, "startgame", "btn_promotion"), c.promotion);
    EXPECT_EQ(Shown(*s, "startgame", "btn_more_game"), c.moreGame);
    EXPECT_EQ(Shown(*s, "startgame", "btn_support"), c.support);
    EXPECT_EQ(Shown(*s, "startgame", "btn_cloud"), c.cloud);
    // jkts_3 and btn_agree5525 share one flag because they must appear and vanish together.
    EXPECT_EQ(Shown(*s, "startgame", "jkts_3"), c.lumorixRow);
    EXPECT_EQ(Shown(*s, "startgame", "btn_agree5525"), c.lumorixRow);
    // This one has no column in the table: it is expected hidden for every channel.
    EXPECT_FALSE(Shown(*s, "startgame", "box_christmas"));
  }
}

TEST(TitlePage, ChinaBuildShowsSupportWhereRateStandsUnlessResultsGoStraight) {
  auto s = AtTitle({"android_lumorix", "chs"});
  HeadlessWidget* rate = Control(*s, "startgame", "btn_rate");
  HeadlessWidget* support = Control(*s, "startgame", "btn_support");
  // Both pointers are checked before use, as a missing control would otherwise crash the run
  // instead of failing this test.
  ASSERT_TRUE(rate != nullptr && support != nullptr);
  EXPECT_EQ(support->LayoutPosition().x, rate->LayoutPosition().x);
  EXPECT_EQ(support->LayoutPosition().y, rate->LayoutPosition().y);

  // The page is opened again after the command and only then checked, so the new state is expected
  // on the next activation. The channel table has btn_support shown for this channel and language,
  // so its absence here is the command's effect.
  s->Console("guangdian");
  s->game.ui.OpenWindow("startgame");
  EXPECT_FALSE(Shown(*s, "startgame", "btn_support"));
  EXPECT_TRUE(Shown(*s, "startgame", "btn_leaderboard")) << "shown before; the page never hides it";
}

TEST(TitlePage, AppStoreReleaseSwitchShowsItsButtonsOnTheFirstActivation) {
  PlatformOptions options;
  options.channel = "ios";
  Session s(options);
  // The switch is set before Boot and the title is then opened for the first time, so a page that
  // needed a second activation would fail here. Without the switch the ios row above hides the
  // crystal rate, the leaderboard and the promotion button; the other two are shown either way.
  s.bridge.SetPromotionValue("release", "state", 1);
  s.Boot();
  s.game.ui.Close("lxlogo");
  s.game.ui.OpenWindow("startgame");
  EXPECT_TRUE(Shown(s, "startgame", "btn_rate"));
  EXPECT_TRUE(Shown(s, "startgame", "st_crystal_rate"));
  EXPECT_TRUE(Shown(s, "startgame", "btn_leaderboard"));
  EXPECT_TRUE(Shown(s, "startgame", "btn_promotion"));
  EXPECT_TRUE(Shown(s, "startgame", "btn_more_game"));
}

TEST(TitlePage, StartLeadsANewPlayerIntoTheTutorialRaceAndOthersIntoTheLobby) {
  // The third option is the tutorial flag. Each branch checks both windows, so opening the right
  // page along with the wrong one also fails.
  for (const bool done : {false, true}) {
    SCOPED_TRACE(done ? "tutorial done" : "new player");
    auto s = AtTitle({"", "en", done});
    // Taken after the title is reached, so that only what the tap causes is searched for the
    // sound.
    const std::size_t mark = Mark(*s);
    Tap(*s, "startgame", "btn_start");
    EXPECT_FALSE(s->IsOpen("startgame"));
    if (done) {
      EXPECT_TRUE(s->IsOpen("Racing_model"));
      EXPECT_FALSE(s->IsOpen("start_page"));
    } else {
      EXPECT_TRUE(s->IsOpen("start_page"));
      EXPECT_FALSE(s->IsOpen("Racing_model"));
      // A new player chooses no race, so the start itself must have selected type 0, index 1.
      EXPECT_EQ(s->game.levelinfo.m_type, 0);
      EXPECT_EQ(s->game.levelinfo.m_index, 1);
    }
    EXPECT_THAT(NamesSince(*s, mark, "sound"), ::testing::Contains("audio/start_continue.ogg"));
  }
}

TEST(TitlePage, StartNoticeComesOncePerRun) {
  auto s = AtTitle();
  const std::size_t mark = Mark(*s);
  Tap(*s, "startgame", "btn_start");
  // The lobby is closed and the title reopened in the same session, so the second tap is another
  // start within one run. Neither the notice nor m_start_count may move again.
  s->game.ui.Close("Racing_model");
  s->game.ui.OpenWindow("startgame");
  Tap(*s, "startgame", "btn_start");
  std::vector<std::string> starts;
  for (const std::string& notice : NoticesSince(*s, mark)) {
    // rfind with position 0 can match only at the start of the string, so this is a prefix test.
    // It drops the other notices the taps send before the starts are counted.
    if (notice.rfind("start_game", 0) == 0) starts.push_back(notice);
  }
  EXPECT_THAT(starts, ElementsAre("start_game 1_30"));
  EXPECT_EQ(s->game.record_racer.m_start_count, 1);
}

TEST(TitlePage, ExitRuleByChannelFlags) {
  struct Case {
    const char* label;
    bool push;
    int games;
    bool exitPage;
    bool quitDialog;
    bool exitRequest;
  };
  // The order of the rule shows in the first row: m_bExitPage is true there, yet nothing opens, so
  // the push flag is looked at first and then depends on the number of promoted games. Without
  // push the exit page flag picks the dialog, and with neither flag the request goes to the host.
  const std::vector<Case> cases{
      {"push, no promoted game: nothing", true, 0, true, false, false},
      {"push, one promoted game: the dialog", true, 1, true, true, false},
      {"exit page", false, 0, true, true, false},
      {"neither: the host ends the app", false, 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The button and the back key must follow the same rule. Each gets a fresh session, since a
    // dialog left open by the first would change what the second does.
    for (const bool byKey : {false, true}) {
      auto s = AtTitle({"", "en", true, c.games});
      // Both flags are written once the title is already open, so the rule has to read them at the
      // tap or key press, not when the page is activated.
      s->game.channel.m_bLumorixPush = c.push;
      s->game.channel.m_bExitPage = c.exitPage;
      const std::size_t mark = Mark(*s);
      if (byKey) {
        Key(*s, 27);
      } else {
        Tap(*s, "startgame", "btn_cancel");
      }
      EXPECT_EQ(s->IsOpen("quitgame"), c.quitDialog);
      const std::vector<int> requests = RequestsSince(*s, mark);
      // Counting, instead of looking for one match, also catches a request sent twice.
      EXPECT_EQ(std::count(requests.begin(), requests.end(), SystemEvent::SE_EXIT), c.exitRequest ? 1 : 0);
    }
  }
}

TEST(TitlePage, BackKeyWithTheSocialPaneOpenClosesOnlyThePane) {
  auto s = AtTitle({"googleplay"});
  Tap(*s, "startgame", "btn_sns");
  ASSERT_TRUE(Shown(*s, "startgame", "pane_sns"));
  const std::size_t mark = Mark(*s);
  // The first press is used up by the pane: no page change and no exit request may follow from it.
  Key(*s, 27);
  EXPECT_FALSE(Shown(*s, "startgame", "pane_sns"));
  EXPECT_THAT(PageChangesSince(*s, mark), IsEmpty());
  EXPECT_THAT(RequestsSince(*s, mark), IsEmpty());
  EXPECT_THAT(NamesSince(*s, mark, "message"), IsEmpty()) << "the box is cleared without a message";
  // With the pane closed the back key applies the exit rule (googleplay: the host ends the app).
  Key(*s, 27);
  // The mark is still the one from before the first press, so this list covers both presses and
  // proves that they made one request between them.
  EXPECT_THAT(RequestsSince(*s, mark), ElementsAre(SystemEvent::SE_EXIT));
}

TEST(TitlePage, AgreementTickGreysTheStartAndActivationTicksItAgain) {
  // The agreement row is shown on the Chinese build only.
  auto s = AtTitle({"android_lumorix", "chs"});
  auto* title = dynamic_cast<TitlePageOps*>(s->GetPage("startgame")->GetBehaviour());
  ASSERT_NE(title, nullptr);
  // The tick is read through the image key: dot_gou1 is ticked, btnbg is unticked.
  EXPECT_EQ(KeyOf(*s, "startgame", "dot_gou1_1"), "dot_gou1");

  Tap(*s, "startgame", "btn_agree_icon");
  EXPECT_EQ(KeyOf(*s, "startgame", "dot_gou1_1"), "btnbg");
  // Touch and look are separate properties of the button, so both are checked: input is off and
  // the tint drops to 0.4.
  EXPECT_FALSE(Control(*s, "startgame", "btn_start")->IsInputEnabled());
  EXPECT_DOUBLE_EQ(Control(*s, "startgame", "btn_start")->Tint()[0], 0.4);
  Tap(*s, "startgame", "btn_start");
  EXPECT_TRUE(s->IsOpen("startgame")) << "a greyed start takes no touch";

  // Leaving the title unticked and coming back: ticked and startable again.
  s->game.ui.OpenWindow("startgame");
  EXPECT_EQ(KeyOf(*s, "startgame", "dot_gou1_1"), "dot_gou1");
  EXPECT_TRUE(Control(*s, "startgame", "btn_start")->IsInputEnabled());
  // The tap proves by its effect what the two properties above only report.
  Tap(*s, "startgame", "btn_start");
  EXPECT_TRUE(s->IsOpen("Racing_model"));
}

TEST(TitlePage, ConsoleCommandsReachThePage) {
  auto s = AtTitle();
  // The logo must be seen first, or its absence after the command would prove nothing. The about
  // button below is checked hidden first for the same reason.
  ASSERT_TRUE(Shown(*s, "startgame", "eff_gamelogo"));
  s->Console("Rename");
  EXPECT_FALSE(Shown(*s, "startgame", "eff_gamelogo"));

  ASSERT_FALSE(Shown(*s, "startgame", "btn_dx_about"));
  s->Console("IspChannel", std::string("ChinaTelecom"));
  EXPECT_TRUE(Shown(*s, "startgame", "btn_dx_about"));
  EXPECT_TRUE(Shown(*s, "startgame", "btn_more_game"));
  EXPECT_TRUE(Control(*s, "startgame", "btn_more_game")->IsInputEnabled()) << "enabled without promoted games";
}

TEST(TitlePage, GameButtonsOpenTheirStorePages) {
  auto s = AtTitle({"ios"});
  Tap(*s, "startgame", "btn_sns");
  const std::size_t mark = Mark(*s);
  Tap(*s, "startgame", "btn_racing1_start");
  Tap(*s, "startgame", "btn_racing2_start");
  // ElementsAre fixes the order of the two taps and allows no further store call.
  EXPECT_THAT(NamesSince(*s, mark, "store"), ElementsAre("com.racecore.racing1", "com.racecore.racing2"));
}

TEST(TitlePage, FirstActivationBuildsTheTilesAndStartsTheGameOnce) {
  auto s = AtTitle();
  // The test opens no Shenya window itself, so an existing level item means the tiles were built
  // during the title's first activation.
  const auto* career = dynamic_cast<CareerOps*>(Control(*s, "Shenya", "page_shenya")->GetBehaviour());
  ASSERT_NE(career, nullptr);
  EXPECT_NE(career->GetLevelItem(1, 1), nullptr);
  // Music from the first activation lies before this mark; what counts is that reopening the title
  // adds none.
  const std::size_t mark = Mark(*s);
  s->game.ui.OpenWindow("startgame");
  EXPECT_THAT(NamesSince(*s, mark, "music"), IsEmpty()) << "GameStart runs once per run";
}

}  // namespace
}  // namespace racecore::menus_test
