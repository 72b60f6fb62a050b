// The promotion notice and the QQ task box.

#include "ui/script/promotion_pages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scripts/game.h"
#include "scripts/system_event.h"
#include "shop/shop_support.h"

namespace racecore::shop_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// The tests open the promotion notice and the QQ box under different build flags and check what
// they show, send and pay. Build sets the channel flags, PlayLevelFive writes the record that
// decides whether the task is done, and SetPromotionValue supplies the remote value behind the
// reward button. These are set before the dialog opens, because the checks read what the page
// shows on opening. NaN and infinity stand for remote values that are numbers by type but must not
// count as a reward.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A booted game on a Tencent build (or not), the title page up.
std::unique_ptr<Session> Build(bool tencent, bool iapChina) {
  auto s = AtTitle();
  s->game.channel.m_bTencent = tencent;
  s->game.channel.m_bIapChina = iapChina;
  return s;
}

// A play count of 0 leaves the task undone; 1 is enough to finish it.
void PlayLevelFive(Session& s, double times) { s.game.record_level.GetRecord(1, 5)->play = times; }

TEST(PromotionNotice, TheLabelAndTheBoxStateFollowTheBuild) {
  struct Case {
    bool tencent;
    double played;
    const char* label;
    const char* info;
    const char* button;
  };
  // The label depends on the build alone, while the box needs both conditions: in the third case
  // the level was played, but off Tencent the box still says "tx_task_notyet".
  for (const Case c :
       {Case{true, 0, "tx_task_finished", "tx_task_notyet", "ok"},
        Case{true, 1, "tx_task_finished", "tx_task", "tx_btn"}, Case{false, 1, "jointext", "tx_task_notyet", "ok"}}) {
    SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.played));
    const auto s = Build(c.tencent, false);
    PlayLevelFive(*s, c.played);
    s->game.ui.OpenDialog("promotion");
    EXPECT_EQ(KeyOf(*s, "promotion", "text_option_chs_1_1_1"), c.label);
    EXPECT_FALSE(Shown(*s, "promotion", "btn_get_reward"));
    s->game.ui.OpenDialog("qqbox");
    EXPECT_EQ(KeyOf(*s, "qqbox", "qqbox_info"), c.info);
    EXPECT_EQ(KeyOf(*s, "qqbox", "qqbox_dt_btn"), c.button);
  }
}

TEST(PromotionNotice, TheRewardButtonNeedsAChineseStoreAndAPositiveFiniteValue) {
  struct Case {
    bool iapChina;
    double value;
    bool shown;
  };
  // Infinity would pass a plain "greater than 0" test, and NaN fails every comparison, so "not
  // below 0" would let it in. The last case has a good value and lacks only the Chinese store.
  for (const Case c : {Case{true, 1, true}, Case{true, 0, false}, Case{true, -1, false}, Case{true, kNaN, false},
                       Case{true, kInf, false}, Case{false, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.iapChina) + " " + std::to_string(c.value));
    const auto s = Build(true, c.iapChina);
    s->bridge.SetPromotionValue("Show", "GetReward", c.value);
    s->game.ui.OpenDialog("promotion");
    EXPECT_EQ(Shown(*s, "promotion", "btn_get_reward"), c.shown);
  }
}

TEST(PromotionNotice, ThePictureIsShownOnlyOnceTheNativeLayerSuppliedIt) {
  const auto s = Build(false, false);
  std::size_t mark = Mark(*s);
  s->game.ui.OpenDialog("promotion");
  EXPECT_EQ(KeyOf(*s, "promotion", "btn_notice"), "");
  EXPECT_THAT(LogSince(*s, mark), Contains("promotion: no notice picture supplied"));
  s->game.ui.Close("promotion");
  s->pages.SupplyResourceKey(PromotionPage::kSymbol);
  // A new mark is needed, or the line logged by the first opening would still be found below.
  mark = Mark(*s);
  s->game.ui.OpenDialog("promotion");
  EXPECT_EQ(KeyOf(*s, "promotion", "btn_notice"), PromotionPage::kSymbol);
  EXPECT_THAT(LogSince(*s, mark), Not(Contains("promotion: no notice picture supplied")));
}

TEST(PromotionNotice, ButtonsLeadToTheBoxOrTheNativeNotice) {
  {
    const auto s = Build(true, true);
    s->bridge.SetPromotionValue("Show", "GetReward", 1);
    s->game.ui.OpenDialog("promotion");
    const std::size_t mark = Mark(*s);
    Tap(*s, "promotion", "btn_get_reward");
    EXPECT_TRUE(s->IsOpen("qqbox"));
    // On Tencent the tap stays inside the game: the box opens and no request goes out.
    EXPECT_THAT(RequestsSince(*s, mark), IsEmpty());
  }
  {
    const auto s = Build(false, true);
    s->bridge.SetPromotionValue("Show", "GetReward", 1);
    s->game.ui.OpenDialog("promotion");
    const std::size_t mark = Mark(*s);
    Tap(*s, "promotion", "btn_get_reward");
    EXPECT_FALSE(s->IsOpen("qqbox"));
    // Elsewhere the same button sends the native notice request instead of opening the box.
    EXPECT_THAT(RequestsSince(*s, mark), ElementsAre(SystemEvent::SE_NOTICE));
  }
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click);
    const auto s = Build(false, false);
    s->game.channel.m_bNoticeClick = click;
    s->game.ui.OpenDialog("promotion");
    const std::size_t mark = Mark(*s);
    Tap(*s, "promotion", "btn_notice");
    // Only m_bNoticeClick decides here; no picture was supplied in either pass, and the tap still
    // sends its request when the flag is set.
    EXPECT_EQ(RequestsSince(*s, mark).size(), click ? 1u : 0u);
    Tap(*s, "promotion", "btn_promotion_close");
    EXPECT_FALSE(s->IsOpen("promotion"));
    // The mark lies before both taps, so one back sound is allowed for the picture and the close
    // button together.
    EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.ui_back), 1u);
  }
}

TEST(QQTask, TakingPaysOnlyWhenDoneAndEveryTakeResendsTheNotice) {
  const auto s = Build(true, false);
  s->game.ui.OpenDialog("qqbox");
  std::size_t mark = Mark(*s);
  // The level is unplayed, so this tap may only close the box.
  Tap(*s, "qqbox", "btn_rate_rerate_1");
  EXPECT_FALSE(s->IsOpen("qqbox"));
  EXPECT_FALSE(s->game.record_racer.m_bQQReward);
  EXPECT_THAT(NoticesSince(*s, mark), IsEmpty());

  PlayLevelFive(*s, 1);
  // The second pass starts with m_bQQReward already true and must still send the notice and save.
  for (int take = 0; take < 2; ++take) {
    SCOPED_TRACE(take);
    s->game.ui.OpenDialog("promotion");
    s->game.ui.OpenDialog("qqbox");
    mark = Mark(*s);
    Tap(*s, "qqbox", "btn_rate_rerate_1");
    EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("GetQBi testparam"));
    EXPECT_TRUE(s->game.record_racer.m_bQQReward);
    EXPECT_THAT(CallsSince(*s, mark, "save"), Not(IsEmpty()));
    // The notice page lies under the box and is closed by hand, so that the next pass opens it
    // afresh.
    s->game.ui.Close("promotion");
  }
}

TEST(QQTask, CloseAndBackKeyCloseAndEveryKeyIsAnswered) {
  const auto s = Build(true, false);
  s->game.ui.OpenDialog("qqbox");
  // Enter has no action in the box, which must stay open; only the back key closes it.
  Key(*s, 13);
  EXPECT_TRUE(s->IsOpen("qqbox"));
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("qqbox"));
  s->game.ui.OpenDialog("qqbox");
  Tap(*s, "qqbox", "btn_close_rerate_1");
  EXPECT_FALSE(s->IsOpen("qqbox"));
  EXPECT_FALSE(s->game.record_racer.m_bQQReward);
}

}  // namespace
}  // namespace racecore::shop_test
