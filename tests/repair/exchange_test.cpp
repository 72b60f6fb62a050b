// The crystal exchange: the shop's exchange pane on other and China-store
// builds, and the quick top-up dialog that a short payment opens.

#include "ui/script/exchange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "repair/repair_support.h"

namespace racecore::repair_test {
namespace {

using ::testing::ElementsAre;

// Exercises two ways of turning crystals into cash: the pane inside the shop, and the smaller
// dialog that opens when a repair cannot be paid. The wallet is set before the window opens, so
// the buttons are first drawn against the balance under test. Purchases are made by tapping, or by
// calling the pane's handler where a greyed or hidden button would stand in the way. Results are
// read from the wallet, the widgets and the journal, whose mark has to be taken before the action
// it measures.
Exchange& PaneOf(Session& s) { return *dynamic_cast<Exchange*>(Control(s, "iapshop", "exchange")->GetBehaviour()); }

std::unique_ptr<Session> AtShop(double crystals, const MenuOptions& menu = {}) {
  auto s = AtLobby(menu);
  s->game.currency.m_crystal = crystals;
  Tap(*s, "Racing_model", "btn_market");
  EXPECT_TRUE(s->IsOpen("iapshop"));
  return s;
}

MenuOptions China() {
  MenuOptions menu;
  menu.channel = "android_lumorix";
  return menu;
}

// Element i - 1 of the result is slot i, because the buttons are numbered from 1. A slot counts as
// greyed when it both refuses input and is tinted below 1.
std::vector<bool> SlotsGreyed(Session& s, int slots) {
  std::vector<bool> greyed;
  for (int i = 1; i <= slots; ++i) greyed.push_back(Greyed(s, "iapshop", "btn_exchange_" + std::to_string(i)));
  return greyed;
}

TEST(ExchangePane, FiveCrystalsBuyTheFirstOfferOnlyAndTheSlotsFollowTheWallet) {
  auto s = AtShop(5);
  EXPECT_THAT(SlotsGreyed(*s, 4), ElementsAre(false, true, true, true));
  EXPECT_EQ(TextOf(*s, "iapshop", "exchange_value_1"), "2500");
  EXPECT_EQ(TextOf(*s, "iapshop", "exchange_price_4"), "500");
  const double cash = s->game.currency.m_cash;
  const std::size_t mark = Mark(*s);
  Tap(*s, "iapshop", "btn_exchange_1");
  EXPECT_EQ(s->game.currency.m_crystal, 0);
  EXPECT_EQ(s->game.currency.m_cash, cash + 2500);
  EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.ui_exchange), 1);
  EXPECT_GE(SavesSince(*s, mark), 1u);
  // A frame runs before the slots are read again. With 0 crystals left, even the first offer at 5
  // is out of reach.
  s->Frame(0.1);
  EXPECT_THAT(SlotsGreyed(*s, 4), ElementsAre(true, true, true, true));
}

TEST(ExchangePane, AShortOfferOnlySounds) {
  auto s = AtShop(4);
  const double cash = s->game.currency.m_cash;
  const std::size_t mark = Mark(*s);
  // Calling the handler directly tests its own balance check instead of the button's state: 4
  // crystals are one short of the price of 5.
  PaneOf(*s).Event_Exchange1(Message{});
  EXPECT_EQ(s->game.currency.m_cash, cash);
  EXPECT_EQ(s->game.currency.m_crystal, 4);
  EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.ui_tag), 1);
}

TEST(ExchangePane, ChinaStoreBuildsShowThreeSlotsThatStayEnabled) {
  // 499 is one below the third slot's price of 500, so an enabled third button shows that the
  // balance does not grey it here.
  auto s = AtShop(499, China());
  ASSERT_TRUE(s->game.channel.m_bIapChina);
  EXPECT_FALSE(Shown(*s, "iapshop", "btn_exchange_4"));
  EXPECT_THAT(SlotsGreyed(*s, 3), ElementsAre(false, false, false));
  EXPECT_EQ(TextOf(*s, "iapshop", "exchange_price_3"), "500");
  EXPECT_EQ(TextOf(*s, "iapshop", "exchange_value_3"), "50000");
  const double cash = s->game.currency.m_cash;
  const std::size_t mark = Mark(*s);
  Tap(*s, "iapshop", "btn_exchange_3");
  EXPECT_EQ(s->game.currency.m_cash, cash);
  EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.ui_tag), 1);
  s->game.currency.m_crystal = 500;
  // The fourth button is hidden, so its handler is called directly. The wallet holds 500, the
  // fourth slot's price on other builds, so a purchase slipping through would show.
  PaneOf(*s).Event_Exchange4(Message{});
  EXPECT_EQ(s->game.currency.m_crystal, 500) << "no fourth slot on this build";
  Tap(*s, "iapshop", "btn_exchange_3");
  EXPECT_EQ(s->game.currency.m_crystal, 0);
  EXPECT_EQ(s->game.currency.m_cash, cash + 50000);
  s->game.currency.m_crystal = 5;
  Tap(*s, "iapshop", "btn_exchange_1");
  // 50000 from slot three plus 500 from slot one; that first slot gives 2500 on other builds.
  EXPECT_EQ(s->game.currency.m_cash, cash + 50500);
}

TEST(ExchangePane, BackGoesToTheCareerTab) {
  auto s = AtShop(0);
  Tap(*s, "Racing_model", "btn_return_lobby");
  EXPECT_THAT(OpenNames(*s), ElementsAre("Racing_model", "Shenya"));
}

TEST(QuickTopUp, OverTheLobbyFrameItHidesItsCountersAndClosingForgetsTheAsker) {
  auto s = LobbyWithCar("camaro", 0);
  s->game.record_racer.m_bGuide_maintain = true;
  // Repairing a camaro at life 0 costs 100 cash, so 10 is too little and the dialog opens. The 5
  // crystals then cover the first offer exactly, giving 10 + 2500 = 2510.
  s->game.currency.m_cash = 10;
  s->game.currency.m_crystal = 5;
  s->game.ui.OpenWindow("page_baoyang");
  Tap(*s, "page_baoyang", "btn_maintain");
  ASSERT_TRUE(s->IsOpen("mini_iap"));
  EXPECT_NE(s->game.currency.m_op_delegate, nullptr);
  EXPECT_FALSE(Shown(*s, "mini_iap", "pane_cash"));
  EXPECT_FALSE(Shown(*s, "mini_iap", "pane_crystal"));
  EXPECT_FALSE(Greyed(*s, "mini_iap", "btn_exchange_1_1"));
  EXPECT_TRUE(Greyed(*s, "mini_iap", "btn_exchange_2_1"));
  EXPECT_DOUBLE_EQ(Control(*s, "mini_iap", "exchange_2_1")->Tint()[0], 0.4);
  Tap(*s, "mini_iap", "btn_exchange_1_1");
  EXPECT_EQ(s->game.currency.m_cash, 2510);
  s->Frame(0.1);
  EXPECT_EQ(TextOf(*s, "mini_iap", "st_cash_pop"), "2510");
  EXPECT_TRUE(Greyed(*s, "mini_iap", "btn_exchange_1_1"));
  Key(*s, 13);
  EXPECT_TRUE(s->IsOpen("mini_iap")) << "every key is taken, only back closes";
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("mini_iap"));
  EXPECT_EQ(s->game.currency.m_op_delegate, nullptr);
  EXPECT_FALSE(RecordOf(*s, "camaro").fix) << "the repair does not resume by itself";
}

TEST(QuickTopUp, OverTheAfterRaceRepairPageItShowsItsCounters) {
  auto s = LobbyWithCar("camaro", 0);
  // Closing the lobby frame first is what makes the dialog show its own cash and crystal panes;
  // over the frame they stay hidden.
  s->game.ui.Close("Racing_model");
  s->game.currency.m_cash = 0;
  s->game.ui.OpenWindow("page_weihu");
  Tap(*s, "page_weihu", "btn_fix");
  ASSERT_TRUE(s->IsOpen("mini_iap"));
  EXPECT_TRUE(Shown(*s, "mini_iap", "pane_cash"));
  EXPECT_TRUE(Shown(*s, "mini_iap", "pane_crystal"));
  EXPECT_EQ(TextOf(*s, "mini_iap", "st_cash_pop"), "0");
  Tap(*s, "mini_iap", "btn_close_iappop");
  EXPECT_FALSE(s->IsOpen("mini_iap"));
  EXPECT_EQ(s->game.currency.m_op_delegate, nullptr);
}

}  // namespace
}  // namespace racecore::repair_test
