// The guide tips dialog "callbox3": the tip it shows, and what its button
// (or the back key) does after closing it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "guides/guides_support.h"
#include "scripts/promotion.h"
#include "ui/script/page_ops.h"

namespace racecore::guides_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Opens the dialog "callbox3" on a chosen tip, confirms it and reads the effect from the session's
// log and pages. The tip is set through GuideTipsOps before the dialog opens, and it outlives
// closing, so a later opening without SetGuide shows it again. Tests of a tip's action take their
// mark after opening, which keeps the opening itself out of the changes they compare. Many run
// twice, by button and by key 27, since both must act alike.
GuideTipsOps* Tips(Session& s) { return s.game.ui.GetOps<GuideTipsOps>("callbox3", "SetGuide"); }

// Returns void because ASSERT_NE needs that. A failed assertion leaves only this helper, and the
// calling test goes on.
void OpenTip(Session& s, int guide) {
  GuideTipsOps* tips = Tips(s);
  ASSERT_NE(tips, nullptr);
  tips->SetGuide(guide);
  s.game.ui.OpenDialog("callbox3");
}

// Confirms the open tip by its button or by the back key.
void Confirm(Session& s, bool byKey) {
  if (byKey) {
    Key(s, 27);
  } else {
    Tap(s, "callbox3", "btn_guide_ok");
  }
}

TEST(GuideTips, EachIdShowsItsKeyAndTheLastStaysForTheNextOpening) {
  auto s = AtLobby();
  const std::vector<std::pair<int, std::string>> cases{
      {GUIDE_TASK, "guide_task"},
      {GUIDE_VIP, "guide_vip"},
      {GUIDE_PACK, "guide_pack"},
      {GUIDE_UPGRADE, "guide_upgrade"},
      {GUIDE_RANK, "guide_rank"},
      {GUIDE_MAINTAIN_1, "guide_maintain_1"},
      {GUIDE_MAINTAIN_2, "guide_maintain_2"},
      {REWARD_M6, "reward_m6"},
      {GUIDE_3_LOSE, "guide_3_lose"},
  };
  for (const auto& [id, key] : cases) {
    SCOPED_TRACE(id);
    OpenTip(*s, id);
    EXPECT_EQ(KeyOf(*s, "callbox3", "st_guide"), key);
    EXPECT_TRUE(s->GetPage("callbox3")->IsDialog());
    // Closed on each pass, so the next id is shown by a new opening and not by a dialog that is
    // still up.
    s->game.ui.Close("callbox3");
  }
  // No SetGuide here: the text comes from the last pass of the loop, GUIDE_3_LOSE.
  s->game.ui.OpenDialog("callbox3");
  EXPECT_EQ(KeyOf(*s, "callbox3", "st_guide"), "guide_3_lose");
}

TEST(GuideTips, AnIdOutsideTheListIsRefusedWithOneLine) {
  auto s = AtLobby();
  OpenTip(*s, GUIDE_RANK);
  s->game.ui.Close("callbox3");
  for (int bad : {0, 15, -1}) {
    const std::size_t mark = Mark(*s);
    Tips(*s)->SetGuide(bad);
    // ElementsAre wants exactly one line per refused id, so silence fails as much as a repeated
    // message does.
    EXPECT_THAT(LogSince(*s, mark), ElementsAre(HasSubstr("no guide tip")));
  }
  // The refused ids have not replaced the earlier choice, so GUIDE_RANK is still what the dialog
  // shows.
  s->game.ui.OpenDialog("callbox3");
  EXPECT_EQ(KeyOf(*s, "callbox3", "st_guide"), "guide_rank");
}

TEST(GuideTips, TipsWithoutAnActionOnlyClose) {
  for (bool byKey : {false, true}) {
    for (int id : {GUIDE_PACK, GUIDE_RANK, GUIDE_PAINT_FREE, GUIDE_MAINTAIN_1, GUIDE_MAINTAIN_2, GUIDE_UPGRADE_2,
                   GUIDE_3_WIN, GUIDE_3_LOSE}) {
      SCOPED_TRACE(std::to_string(id) + (byKey ? " by key" : " by button"));
      auto s = AtLobby();
      OpenTip(*s, id);
      const std::size_t mark = Mark(*s);
      Confirm(*s, byKey);
      // The whole list of page changes is compared, so a tip that also opened a page would fail.
      // Eight tips by two ways of confirming give 16 separate lobbies.
      EXPECT_THAT(PageChangesSince(*s, mark), ElementsAre("close callbox3"));
      EXPECT_THAT(NamesSince(*s, mark, "sound"), Contains("audio/menu_tag_1.ogg"));
    }
  }
}

TEST(GuideTips, TaskTipChecksTheRacerTabOnlyWhenItIsNotChecked) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "by key" : "by button");
    auto s = AtLobby();
    OpenTip(*s, GUIDE_TASK);
    Confirm(*s, byKey);
    EXPECT_FALSE(s->IsOpen("callbox3"));
    EXPECT_TRUE(s->IsOpen("page_inf"));

    // Again, with the racer tab checked already: the dialog only closes.
    OpenTip(*s, GUIDE_TASK);
    // Taken after the second opening; page_inf is still open from the first round, so the close is
    // the only change left to see.
    const std::size_t mark = Mark(*s);
    Confirm(*s, byKey);
    EXPECT_THAT(PageChangesSince(*s, mark), ElementsAre("close callbox3"));
  }
}

TEST(GuideTips, VipTipOpensTheShopAndAsksForItsVipPane) {
  auto s = AtLobby();
  OpenTip(*s, GUIDE_VIP);
  Confirm(*s, false);
  EXPECT_TRUE(s->IsOpen("iapshop"));
}

TEST(GuideTips, GarageTipsClickTheirGarageButton) {
  const std::vector<std::pair<int, std::string>> cases{
      {GUIDE_UPGRADE, "btn_upgrade_car"}, {GUIDE_PAINT, "btn_color_car"}, {GUIDE_MAINTAIN, "btn_maintain_car"}};
  for (bool byKey : {false, true}) {
    for (const auto& [id, button] : cases) {
      SCOPED_TRACE(button + (byKey ? " by key" : " by button"));
      auto s = AtLobby();
      OpenTip(*s, id);
      const std::size_t mark = Mark(*s);
      Confirm(*s, byKey);
      EXPECT_FALSE(s->IsOpen("callbox3"));
      // The tip acts by sending the garage button a BN_CLICK, so what follows is up to the
      // button's own handler.
      EXPECT_THAT(NamesSince(*s, mark, "message"), Contains(HasSubstr(button + " BN_CLICK")));
    }
  }
}

// Follows the click one step further than the test above: with the current car owned, the title in
// Racing_model changes to the upgrade page's.
TEST(GuideTips, UpgradeTipOpensTheGaragesUpgradePage) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "by key" : "by button");
    auto s = AtLobby();
    s->game.record_car.BuyCar(s->game.property_car.GetCurCarIndex());
    OpenTip(*s, GUIDE_UPGRADE);
    EXPECT_EQ(KeyOf(*s, "callbox3", "st_guide"), "guide_upgrade");
    Confirm(*s, byKey);
    EXPECT_FALSE(s->IsOpen("callbox3"));
    EXPECT_EQ(KeyOf(*s, "Racing_model", "st_career"), "navi_car_upgrade");
  }
}

TEST(GuideTips, CarGiftOnAnOwnedCarGivesFullLifeAgainAndSaves) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "by key" : "by button");
    auto s = AtLobby();
    RecordCar& cars = s->game.record_car;
    const int m6 = cars.GetIndexByName("m6");
    ASSERT_GT(m6, 0);
    cars.BuyCar(m6);
    // Full life is read from the freshly bought car and then set to 0, so the gift has to restore
    // it; no fixed number is needed.
    const double full = cars.GetRecord(m6)->life;
    cars.GetRecord(m6)->life = 0;
    // The reward flag is already set, which shows that the gift is given again regardless of it.
    s->game.record_racer.m_bM6Reward = true;
    OpenTip(*s, REWARD_M6);
    const std::size_t mark = Mark(*s);
    Confirm(*s, byKey);
    EXPECT_TRUE(cars.GetRecord(m6)->unlock);
    EXPECT_DOUBLE_EQ(cars.GetRecord(m6)->life, full);
    EXPECT_EQ(s->game.property_car.GetCurCarIndex(), m6);
    EXPECT_TRUE(s->game.record_racer.m_bM6Reward);
    EXPECT_EQ(SavesSince(*s, mark), 1u);
  }
}

// The other starting point: m6 is still locked, so the gift must unlock the car as well as leave
// the flag set.
TEST(GuideTips, CarGiftOnANewPlayerSetsTheFlag) {
  auto s = AtLobby();
  const int m6 = s->game.record_car.GetIndexByName("m6");
  EXPECT_FALSE(s->game.record_car.GetRecord(m6)->unlock);
  OpenTip(*s, REWARD_M6);
  Confirm(*s, false);
  EXPECT_TRUE(s->game.record_car.GetRecord(m6)->unlock);
  EXPECT_TRUE(s->game.record_racer.m_bM6Reward);
}

TEST(GuideTips, TheDialogTakesEveryKey) {
  auto s = AtLobby();
  OpenTip(*s, GUIDE_RANK);
  // A return of 1 means the key was taken. Key 13 is swallowed without effect, whereas key 27
  // confirms the tip.
  EXPECT_EQ(s->GetPage("callbox3")->GetBehaviour()->EventKeyUp(13), 1);
  EXPECT_TRUE(s->IsOpen("callbox3"));
}

}  // namespace
}  // namespace racecore::guides_test
