// The wallet: paying with and without the quick top-up, the crystal exchange
// of each build, the one-time social rewards, the video reward and gift codes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/economy_support.h"
#include "headless/temp_folder.h"
#include "host/civil_time.h"

namespace racecore::economy_test {
namespace {

// Checks what leaves and enters the wallet: payments, the exchange of crystals for gold, one-time
// rewards, videos and gift codes. The tests set the balances or read them first, make the call,
// and then compare the balances with the side effects the session has recorded, such as saves,
// dialogs, sounds and log lines. Counts are often read before a call, because the logs and saves
// of a session add up over its life. Gift codes and videos also depend on state the wallet keeps,
// namely the gift code records and the waiting flag, so those tests run several calls in order.
constexpr double kDay = 86400;

// A page that asks to pay and may have the top-up dialog opened for it.
class PayingPage : public WidgetBehaviour {};

// Selects which of the wallet's four paying methods a case calls.
enum class PayOp { Cash, Crystal, Pack, Out };

// A case may carry a price its operation doesn't use: Cash reads the gold price, Crystal and Pack
// the crystal price, and Out both. The answer is what the call returns.
struct PayCase {
  std::string name;
  double cash;
  double crystals;
  PayOp op;
  double goldPrice;
  double crystalPrice;
  bool topUp;
  bool answer;
  double cashAfter;
  double crystalsAfter;
  bool topUpShown;
};

void PrintTo(const PayCase& c, std::ostream* os) { *os << c.name; }

class WalletPay : public ::testing::TestWithParam<PayCase> {};

// Turns a case into the matching call. PayPack takes neither the top-up flag nor a page, so it has
// no way to offer the dialog.
bool Pay(Currency& wallet, const PayCase& c, WidgetBehaviour* page) {
  switch (c.op) {
    case PayOp::Cash:
      return wallet.PayCash(c.goldPrice, c.topUp, page);
    case PayOp::Crystal:
      return wallet.PayCrystal(c.crystalPrice, c.topUp, page);
    case PayOp::Pack:
      return wallet.PayPack(c.crystalPrice);
    case PayOp::Out:
      return wallet.PayOut(c.goldPrice, c.crystalPrice, c.topUp, page);
  }
  // The switch covers the whole enum, but the language lets an enum hold other values, so the
  // function still needs a result after it.
  return false;
}

TEST_P(WalletPay, AnswersAndChargesAndOffersTheTopUpOnlyWhenAsked) {
  const PayCase& c = GetParam();
  auto s = std::make_unique<Session>();
  // Stops here if the layout is absent, since the count of opened dialogs below would then say
  // nothing about the paying rules.
  ASSERT_NE(s->GetPage("mini_iap"), nullptr) << "the game's layouts hold the quick top-up";
  s->Boot();
  Currency& wallet = s->game.currency;
  // Set after Boot, so the payment starts from exactly the balances of the case.
  wallet.m_cash = c.cash;
  wallet.m_crystal = c.crystals;
  PayingPage page;

  // A refusal has to leave both balances as they were; the checks that follow compare both, even
  // when only one of them was asked to pay.
  EXPECT_EQ(Pay(wallet, c, &page), c.answer);

  EXPECT_EQ(wallet.m_cash, c.cashAfter);
  EXPECT_EQ(wallet.m_crystal, c.crystalsAfter);
  EXPECT_EQ(CallsNamed(*s, "open dialog", "mini_iap"), c.topUpShown ? 1 : 0);
  // The page is kept as the wallet's delegate only when the dialog opens; after a plain success or
  // refusal the pointer stays null.
  EXPECT_EQ(wallet.m_op_delegate, c.topUpShown ? &page : nullptr);
  EXPECT_EQ(Saves(*s), 0) << "paying never saves by itself";
}

// Paying is allowed down to exactly 0. PayOut looks at the gold price first: with prices 100 and 5
// it takes 100 gold and no crystals, and with 99 gold it refuses although 10 crystals would cover
// the 5. The crystal price counts only when the gold price is 0, and two zero prices return false
// without offering the dialog.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalletPay,
    ::testing::Values(
        PayCase{"CashExactlyCoveredLeavesZero", 300, 7, PayOp::Cash, 300, 0, true, true, 0, 7, false},
        PayCase{"CrystalsExactlyCoveredLeaveZero", 300, 7, PayOp::Crystal, 0, 7, true, true, 300, 0, false},
        PayCase{"PackPaysInCrystals", 300, 7, PayOp::Pack, 0, 7, false, true, 300, 0, false},
        PayCase{"CashShortWithoutTopUp", 299, 7, PayOp::Cash, 300, 0, false, false, 299, 7, false},
        PayCase{"CrystalsShortWithoutTopUp", 300, 6, PayOp::Crystal, 0, 7, false, false, 300, 6, false},
        PayCase{"PackShortNeverOffersTopUp", 300, 6, PayOp::Pack, 0, 7, false, false, 300, 6, false},
        PayCase{"CashShortWithTopUp", 299, 7, PayOp::Cash, 300, 0, true, false, 299, 7, true},
        PayCase{"CrystalsShortWithTopUp", 300, 6, PayOp::Crystal, 0, 7, true, false, 300, 6, true},
        PayCase{"OutGoldOnly", 100, 10, PayOp::Out, 100, 0, false, true, 0, 10, false},
        PayCase{"OutCrystalsOnly", 100, 10, PayOp::Out, 0, 5, false, true, 100, 5, false},
        PayCase{"OutBothPricesTakesOnlyGold", 100, 10, PayOp::Out, 100, 5, false, true, 0, 10, false},
        PayCase{"OutGoldShortDoesNotFallBackToCrystals", 99, 10, PayOp::Out, 100, 5, true, false, 99, 10, true},
        PayCase{"OutCrystalsShortWithTopUp", 100, 10, PayOp::Out, 0, 11, true, false, 100, 10, true},
        PayCase{"OutBothZeroIsNoPurchase", 100, 10, PayOp::Out, 0, 0, true, false, 100, 10, false}),
    [](const ::testing::TestParamInfo<PayCase>& info) { return info.param.name; });

TEST(WalletTopUp, WithoutALayoutTheDialogLeavesADiagnosticAndTheCallerIsStillKept) {
  // An empty folder as the layout directory means no page can be found in it. It is declared
  // before the session, so it is destroyed after it.
  headless::testing::TempFolder noLayouts;
  PlatformOptions options;
  options.layoutDir = noLayouts.Path().string();
  auto s = Started(options);
  PayingPage page;
  // The fresh wallet can't cover even 1 gold, so this asks for the top-up. The payment is refused
  // and the caller recorded, though no dialog can open.
  EXPECT_FALSE(s->game.currency.PayCash(1, true, &page));
  EXPECT_EQ(LogsWith(*s, "no page mini_iap"), 1);
  EXPECT_EQ(s->game.currency.m_op_delegate, &page);
}

TEST(WalletTopUp, ClearOpDelegateForgetsTheCaller) {
  auto s = Started();
  PayingPage page;
  s->game.currency.PayCrystal(1, true, &page);
  // Without this check the test could pass on a delegate that was never set.
  ASSERT_EQ(s->game.currency.m_op_delegate, &page);
  s->game.currency.ClearOpDelegate();
  EXPECT_EQ(s->game.currency.m_op_delegate, nullptr);
}

// Gold is what the offer credits and crystals what it costs, on a build of the given channel.
struct ExchangeCase {
  std::string channel;
  int offer;
  double gold;
  double crystals;
};

void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << "channel '" << c.channel << "' offer " << c.offer; }

class WalletExchangeOffer : public ::testing::TestWithParam<ExchangeCase> {};

// The two queries and OnExchange have to agree: the amounts shown are the ones that are taken and
// given.
TEST_P(WalletExchangeOffer, GivesTheBuildsGoldForItsCrystals) {
  const ExchangeCase& c = GetParam();
  auto s = StartedForSaving(OnChannel(c.channel));
  Currency& wallet = s->game.currency;
  EXPECT_EQ(wallet.GetExchangeValue(c.offer), c.gold);
  EXPECT_EQ(wallet.GetExchangePrice(c.offer), c.crystals);

  // One crystal short: nothing happens and nothing is saved.
  wallet.m_cash = 0;
  // One below the price is the largest whole balance that must be refused, so it catches a check
  // that is off by one.
  wallet.m_crystal = c.crystals - 1;
  const int saves = Saves(*s);
  wallet.OnExchange(c.offer);
  EXPECT_EQ(wallet.m_cash, 0);
  EXPECT_EQ(wallet.m_crystal, c.crystals - 1);
  EXPECT_EQ(Saves(*s), saves);

  // Exactly the price: paid, credited and saved.
  wallet.m_crystal = c.crystals;
  wallet.OnExchange(c.offer);
  EXPECT_EQ(wallet.m_cash, c.gold);
  EXPECT_EQ(wallet.m_crystal, 0);
  EXPECT_EQ(Saves(*s), saves + 1);
  // The stored section already holds the new gold, so the amount is credited before the save is
  // made.
  EXPECT_EQ(s->Stored().at("currency").GetNumber("cash"), c.gold);
}

// An offer's size doesn't change its rate. The default and ios builds give 500 gold for a crystal,
// for example 2500 / 5 and 250000 / 500; the last four cases give 100, for example 500 / 5 and
// 50000 / 500.
INSTANTIATE_TEST_SUITE_P(Builds, WalletExchangeOffer,
                         ::testing::Values(ExchangeCase{"", 1, 2500, 5}, ExchangeCase{"", 2, 25000, 50},
                                           ExchangeCase{"", 3, 50000, 100}, ExchangeCase{"", 4, 250000, 500},
                                           ExchangeCase{"ios", 1, 2500, 5}, ExchangeCase{"android_lumorix", 1, 500, 5},
                                           ExchangeCase{"android_lumorix", 2, 5000, 50},
                                           ExchangeCase{"android_lumorix", 3, 10000, 100},
                                           ExchangeCase{"android_lumorix", 4, 50000, 500}),
                         [](const ::testing::TestParamInfo<ExchangeCase>& info) {
                           // The default channel is an empty string, which would leave a name
                           // starting with an underscore, so it is written out and gives names
                           // such as default_offer1.
                           return (info.param.channel.empty() ? std::string("default") : info.param.channel) +
                                  "_offer" + std::to_string(info.param.offer);
                         });

TEST(WalletExchange, AnOfferOutsideOneToFourLogsAndYieldsNothing) {
  auto s = StartedForSaving();
  Currency& wallet = s->game.currency;
  const double cash = wallet.m_cash;
  const double crystals = wallet.m_crystal;
  const int saves = Saves(*s);
  // The first two lie directly beside the valid range of 1 to 4, and the last is negative.
  for (const int offer : {0, 5, -1}) {
    SCOPED_TRACE(offer);
    const int lines = static_cast<int>(s->LogLines().size());
    EXPECT_EQ(wallet.GetExchangeValue(offer), std::nullopt);
    EXPECT_EQ(wallet.GetExchangePrice(offer), std::nullopt);
    wallet.OnExchange(offer);
    // Three calls, three lines: the value, the price and OnExchange log once each. The next check
    // makes sure that all three name this offer.
    EXPECT_EQ(static_cast<int>(s->LogLines().size()), lines + 3);
    EXPECT_EQ(LogsWith(*s, "no exchange offer " + std::to_string(offer)), 3);
  }
  EXPECT_EQ(wallet.m_cash, cash);
  EXPECT_EQ(wallet.m_crystal, crystals);
  EXPECT_EQ(Saves(*s), saves);
}

// Holds the wallet's methods as functions, so one test body can run the three rewards. The saved
// key is the flag's name in the currency section, which differs from the method's name for two of
// them.
struct SocialCase {
  std::string name;
  std::function<void(Currency&)> give;
  std::function<bool(const Currency&)> given;
  std::string savedKey;
  double crystals;
  double gold;
};

void PrintTo(const SocialCase& c, std::ostream* os) { *os << c.name; }

class WalletSocialReward : public ::testing::TestWithParam<SocialCase> {};

// The flag is what stops a second payment, and it is saved along with the reward. That is why the
// stored key is checked: if only the balance were kept, the reward could be claimed again after a
// restart.
TEST_P(WalletSocialReward, IsPaidOnceAndSaved) {
  const SocialCase& c = GetParam();
  auto s = StartedForSaving();
  Currency& wallet = s->game.currency;
  const double cash = wallet.m_cash;
  const double crystals = wallet.m_crystal;
  ASSERT_FALSE(c.given(wallet));

  c.give(wallet);
  EXPECT_TRUE(c.given(wallet));
  EXPECT_EQ(wallet.m_cash, cash + c.gold);
  EXPECT_EQ(wallet.m_crystal, crystals + c.crystals);
  EXPECT_EQ(Saves(*s), 1);
  EXPECT_EQ(s->Stored().at("currency").GetBool(c.savedKey), true);

  // The second call has to change neither the balances nor the number of saves.
  c.give(wallet);
  EXPECT_EQ(wallet.m_cash, cash + c.gold);
  EXPECT_EQ(wallet.m_crystal, crystals + c.crystals);
  EXPECT_EQ(Saves(*s), 1) << "a reward already given is not saved again";
}

// Rate pays 5 crystals, while Like and Follow pay 1000 gold each, so each case also shows that the
// other balance stays the same.
INSTANTIATE_TEST_SUITE_P(Rewards, WalletSocialReward,
                         ::testing::Values(SocialCase{"Rate", &Currency::Rate, &Currency::IsRate, "rate", 5, 0},
                                           SocialCase{"Like", &Currency::Like, &Currency::IsLike, "facebook", 0, 1000},
                                           SocialCase{"Follow", &Currency::Follow, &Currency::IsFollow, "twitter", 0,
                                                      1000}),
                         [](const ::testing::TestParamInfo<SocialCase>& info) { return info.param.name; });

// On this channel the call has to leave everything alone, including the flag, so IsRate goes on
// answering false.
TEST(WalletSocialReward, RateDoesNothingOnABuildWithTheStoresGameService) {
  auto s = StartedForSaving(OnChannel("googleplay"));
  Currency& wallet = s->game.currency;
  const double crystals = wallet.m_crystal;
  wallet.Rate();
  EXPECT_FALSE(wallet.IsRate());
  EXPECT_EQ(wallet.m_crystal, crystals);
  EXPECT_EQ(Saves(*s), 0);
}

// The draws are the random numbers handed out during the case, in order. The last field is the
// expected value of the waiting flag after the final video.
struct VideoRewardCase {
  std::string name;
  std::string channel;
  std::vector<double> draws;
  bool finished;
  int videos;
  double gold;
  double crystals;
  bool stillWaiting;
};

void PrintTo(const VideoRewardCase& c, std::ostream* os) { *os << c.name; }

class WalletVideoReward : public ::testing::TestWithParam<VideoRewardCase> {};

TEST_P(WalletVideoReward, PaysAsTheChannelSays) {
  const VideoRewardCase& c = GetParam();
  auto s = Started(OnChannel(c.channel));
  Currency& wallet = s->game.currency;
  // The flag marks a page waiting for its video. The default and wp8 channels clear it when they
  // pay, while ios leaves it set.
  wallet.m_bVideo = true;
  for (const double draw : c.draws) s->engine.ScriptDraws({draw});

  for (int i = 0; i < c.videos; ++i) wallet.OnVideoReward(c.finished);

  EXPECT_EQ(wallet.m_cash, c.gold);
  EXPECT_EQ(wallet.m_crystal, c.crystals);
  EXPECT_EQ(wallet.m_bVideo, c.stillWaiting);
  // A leftover draw would mean that fewer random numbers were used than the case expects.
  EXPECT_EQ(s->engine.ScriptedDrawsLeft(), 0u);
}

// On ios the draw decides: 0.5 and 0.8999 pay 1000 gold, 0.95 pays one crystal and no gold. Two
// finished videos with draws 0.5 and 0.95 therefore end at 1000 gold and 1 crystal. An unfinished
// video pays nothing and leaves the flag set on both channels tried.
INSTANTIATE_TEST_SUITE_P(
    Channels, WalletVideoReward,
    ::testing::Values(VideoRewardCase{"NotFinishedPaysNothing", "wp8", {}, false, 1, 0, 0, true},
                      VideoRewardCase{"Wp8Pays500AndStopsWaiting", "wp8", {}, true, 1, 500, 0, false},
                      VideoRewardCase{"DefaultPays500AndStopsWaiting", "", {}, true, 1, 500, 0, false},
                      VideoRewardCase{"IosNotFinishedDrawsNothing", "ios", {}, false, 1, 0, 0, true},
                      VideoRewardCase{"IosMostlyPaysGold", "ios", {0.5}, true, 1, 1000, 0, true},
                      VideoRewardCase{"IosSometimesPaysACrystal", "ios", {0.95}, true, 1, 0, 1, true},
                      VideoRewardCase{"IosDrawJustBelowTheSplitPaysGold", "ios", {0.8999}, true, 1, 1000, 0, true},
                      VideoRewardCase{"IosPaysEveryVideo", "ios", {0.5, 0.95}, true, 2, 1000, 1, true}),
    [](const ::testing::TestParamInfo<VideoRewardCase>& info) { return info.param.name; });

// Both scripted draws pay gold on ios, so its two videos make 2 x 1000 = 2000. On wp8 the first
// video pays 500 and the second nothing.
TEST(WalletVideoReward, OnlyTheFirstVideoPaysUntilAPageAsksAgainExceptOnIos) {
  for (const auto& [channel, gold] : {std::pair<std::string, double>{"wp8", 500}, {"ios", 2000}}) {
    SCOPED_TRACE(channel);
    auto s = Started(OnChannel(channel));
    s->engine.ScriptDraws({0.1, 0.2});
    s->game.currency.m_bVideo = true;
    s->game.currency.RequestVideo();
    s->Console("Video", std::string("ok"));
    // Asking again doesn't set the waiting flag; the page has to do that itself, as done once
    // above. For that reason the second video on wp8 finds nobody waiting.
    s->game.currency.RequestVideo();
    s->Console("Video", std::string("ok"));
    EXPECT_EQ(s->game.currency.m_cash, gold);
  }
}

// Gift codes.

struct GiftStep {
  double secondsFromFirst;
  bool granted;
};

// The steps separate several rules. Day 8 is granted although day 3 was refused only five days
// earlier, so a refusal doesn't restart the week. Day 11 is refused although eleven days have
// passed since the first redemption, so the week runs from the last accepted one. Exactly seven
// days is still too early, and one second more is enough.
TEST(WalletGiftCode, ASmallCodeComesBackOnlyAfterSevenDaysFromTheLastAcceptedRedemption) {
  auto s = StartedForSaving();
  Currency& wallet = s->game.currency;
  const std::vector<GiftStep> steps{
      {0, true},
      {3 * kDay, false},
      {8 * kDay, true},
      {11 * kDay, false},
      {15 * kDay, false},  // exactly seven days after the second
      {15 * kDay + 1, true},
  };
  double now = 0;
  for (const GiftStep& step : steps) {
    SCOPED_TRACE(step.secondsFromFirst);
    // The clock moves by differences, so the step's offset is reduced by the time already reached.
    s->bridge.AdvanceLocalTime(step.secondsFromFirst - now);
    now = step.secondsFromFirst;
    const double crystals = wallet.m_crystal;
    const int saves = Saves(*s);
    const int sounds = CallsNamed(*s, "sound", s->game.ui_sound.winlose_star);
    const int refusals = LogsWith(*s, "OnGiftCode failed.");

    s->game.OnGiftCode("crystal", 20.0);

    EXPECT_EQ(wallet.m_crystal, crystals + (step.granted ? 20 : 0));
    EXPECT_EQ(Saves(*s), saves + (step.granted ? 1 : 0));
    EXPECT_EQ(CallsNamed(*s, "sound", s->game.ui_sound.winlose_star), sounds + (step.granted ? 1 : 0));
    EXPECT_EQ(LogsWith(*s, "OnGiftCode failed."), refusals + (step.granted ? 0 : 1));
  }
  // Redeeming the same code again updates its record instead of adding one. The count is 3 because
  // only accepted redemptions raise it.
  ASSERT_EQ(wallet.m_gift_code.size(), 1u);
  EXPECT_EQ(wallet.m_gift_code[0].count, 3);
}

TEST(WalletGiftCode, AClockSetBackDoesNotCountAsAWeekPassed) {
  auto s = StartedForSaving();
  Currency& wallet = s->game.currency;
  s->game.OnGiftCode("crystal", 20.0);
  const LocalTime first = wallet.m_gift_code.at(0).time;
  const double crystals = wallet.m_crystal;

  // Thirty days before the redemption. The day length is cast to an integer first, so the whole
  // calculation stays in whole seconds.
  s->bridge.SetLocalTime(FromEpochSeconds(ToEpochSeconds(first) - 30 * static_cast<long long>(kDay)));
  s->game.OnGiftCode("crystal", 20.0);
  // A week on from the set-back clock is still before the redemption.
  s->bridge.AdvanceLocalTime(8 * kDay);
  s->game.OnGiftCode("crystal", 20.0);

  EXPECT_EQ(wallet.m_crystal, crystals);
  EXPECT_EQ(LogsWith(*s, "OnGiftCode failed."), 2);
  // The refused attempts leave the record alone, so its count still stands at the one accepted
  // redemption.
  EXPECT_EQ(wallet.m_gift_code.at(0).count, 1);
}

// Found by gift_code_fuzz ("currency gc_count_1001 was saved as number 1 and
// did not come back"): the load kept at most 1000 records, however many the
// game had saved, so a small code redeemed after the first thousand came back
// within its week once the game restarted.
TEST(WalletGiftCode, EveryRecordOfALongListSurvivesASaveAndALoad) {
  auto s = Started();
  constexpr int kCodes = 1200;
  // Small codes of their own values, up to 18.75 crystals each.
  for (int i = 1; i <= kCodes; ++i) s->game.OnGiftCode("crystal", i / 64.0);
  ASSERT_EQ(s->game.currency.m_gift_code.size(), static_cast<std::size_t>(kCodes));

  auto again = Reloaded(s->game);
  Currency& wallet = again->game.currency;
  EXPECT_EQ(wallet.m_gift_code.size(), static_cast<std::size_t>(kCodes));
  const double crystals = wallet.m_crystal;
  // The last value, 18.75, is the one that a cut-off list would lose. If its record came back, the
  // code is still within its week and pays nothing.
  again->game.OnGiftCode("crystal", kCodes / 64.0);
  EXPECT_EQ(wallet.m_crystal, crystals) << "the last code came back within its week";
}

// The optional arrange step prepares the game, and check compares it afterwards. Accepted means
// that the code was processed and saved, which doesn't imply that something was granted.
struct GiftCase {
  std::string name;
  std::string type;
  Value value;
  int redemptions;
  std::function<void(Game&)> arrange;
  std::function<void(Game&)> check;
  bool accepted;
};

void PrintTo(const GiftCase& c, std::ostream* os) { *os << c.name; }

class WalletGiftCodeKind : public ::testing::TestWithParam<GiftCase> {};

// An accepted code makes one save and one sound per redemption and no diagnostic. A refused one
// makes the reverse: one diagnostic per redemption, no save and no sound.
TEST_P(WalletGiftCodeKind, GrantsSavesAndPlaysTheSoundOrRefusesQuietly) {
  const GiftCase& c = GetParam();
  auto s = StartedForSaving();
  Game& game = s->game;
  // Both balances start at 0, so the checks in the table can name plain totals.
  game.currency.m_cash = 0;
  game.currency.m_crystal = 0;
  // Cases without preparation pass nullptr, and calling an empty std::function would throw.
  if (c.arrange) c.arrange(game);
  const int diagnostics = LogsWith(*s, "OnGiftCode");

  for (int i = 0; i < c.redemptions; ++i) game.OnGiftCode(c.type, c.value);

  c.check(game);
  const int times = c.accepted ? c.redemptions : 0;
  EXPECT_EQ(Saves(*s), times);
  EXPECT_EQ(CallsNamed(*s, "sound", game.ui_sound.winlose_star), times);
  EXPECT_EQ(LogsWith(*s, "OnGiftCode") - diagnostics, c.accepted ? 0 : c.redemptions);
}

// Covers gold, crystals, VIP level, cars and the gift code list. The empty list matters for
// refused codes: a record would start a week's wait for a code that paid nothing.
void NothingGranted(Game& game) {
  EXPECT_EQ(game.currency.m_cash, 0);
  EXPECT_EQ(game.currency.m_crystal, 0);
  EXPECT_EQ(game.currency.m_vip_lv, 0);
  EXPECT_EQ(game.record_car.GetOwnerCarCount(), 0);
  EXPECT_TRUE(game.currency.m_gift_code.empty());
}

// Some cases are accepted without any grant: an unknown kind, car 99, car 2.5 and a VIP code at
// level 5 still save and play the sound. Car 0, negative or zero amounts, a missing value and text
// that is no number are refused. Text holding a number works like the number, so "20" gives 20
// crystals.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WalletGiftCodeKind,
    ::testing::Values(
        GiftCase{"LargeCrystalCodeHasNoWeeklyLimit", "crystal", 31.0, 3, nullptr,
                 [](Game& g) {
                   // Three redemptions of 31 in a row give 93. No record is left behind, so
                   // nothing exists that could hold back the next one.
                   EXPECT_EQ(g.currency.m_crystal, 93);
                   EXPECT_TRUE(g.currency.m_gift_code.empty());
                 },
                 true},
        GiftCase{"CrystalAmountAsText", "crystal", std::string("20"), 1, nullptr,
                 [](Game& g) { EXPECT_EQ(g.currency.m_crystal, 20); }, true},
        GiftCase{"Gold", "gold", 500.0, 2, nullptr, [](Game& g) { EXPECT_EQ(g.currency.m_cash, 1000); }, true},
        GiftCase{"VipBelowTheTopRisesByOne", "vip", 1.0, 1, [](Game& g) { g.currency.m_vip_lv = 2; },
                 [](Game& g) { EXPECT_EQ(g.currency.m_vip_lv, 3); }, true},
        GiftCase{"VipAtTheTopChangesNothingButStillSaves", "vip", 1.0, 1, [](Game& g) { g.currency.m_vip_lv = 5; },
                 [](Game& g) { EXPECT_EQ(g.currency.m_vip_lv, 5); }, true},
        GiftCase{"CarOwnsThatCar", "car", 3.0, 1, nullptr,
                 [](Game& g) {
                   // The code's value 3 is the catalogue number of the Camaro. Counting the owned
                   // cars makes sure no other car came with it.
                   EXPECT_TRUE(g.record_car.IsGetCar("camaro"));
                   EXPECT_EQ(g.record_car.GetOwnerCarCount(), 1);
                   EXPECT_EQ(g.record_car.GetRecord(3)->life, 540);
                 },
                 true},
        GiftCase{"CarOutsideTheCatalogueGrantsNoCar", "car", 99.0, 1, nullptr,
                 [](Game& g) { EXPECT_EQ(g.record_car.GetOwnerCarCount(), 0); }, true},
        GiftCase{"CarWithAFractionGrantsNoCar", "car", 2.5, 1, nullptr,
                 [](Game& g) { EXPECT_EQ(g.record_car.GetOwnerCarCount(), 0); }, true},
        GiftCase{"UnknownKindGrantsNothing", "ruby", 5.0, 1, nullptr, NothingGranted, true},
        GiftCase{"CrystalTextThatIsNoNumber", "crystal", std::string("x"), 1, nullptr, NothingGranted, false},
        GiftCase{"CrystalNegative", "crystal", -5.0, 1, nullptr, NothingGranted, false},
        GiftCase{"CrystalZero", "crystal", 0.0, 1, nullptr, NothingGranted, false},
        GiftCase{"CrystalWithoutValue", "crystal", Value{}, 1, nullptr, NothingGranted, false},
        GiftCase{"GoldNegative", "gold", -100.0, 1, nullptr, NothingGranted, false},
        GiftCase{"CarZero", "car", 0.0, 1, nullptr, NothingGranted, false},
        GiftCase{"VipTextThatIsNoNumber", "vip", std::string("x"), 1, nullptr, NothingGranted, false}),
    [](const ::testing::TestParamInfo<GiftCase>& info) { return info.param.name; });

}  // namespace
}  // namespace racecore::economy_test

namespace racecore::economy_test {
namespace {

// Grants as large as a host may send still leave amounts that save and load
// back: nothing overflows into a value the store can't hold.
TEST(WalletBounds, HugeGrantsStayFiniteAndSurviveASaveAndALoad) {
  Session first;
  first.Boot();
  first.game.StartTestMode();
  // Added twice, 1e308 gives 2e308, which is beyond the largest double of about 1.8e308 and would
  // become infinity. The gold grants below try the same towards minus infinity.
  first.Console("crystal", Value{1e308});
  first.Console("crystal", Value{1e308});
  first.Console("gold", Value{-1e308});
  first.Console("gold", Value{-1e308});
  EXPECT_TRUE(std::isfinite(first.game.currency.m_crystal));
  EXPECT_TRUE(std::isfinite(first.game.currency.m_cash));
  const headless::StoredSections stored = first.Stored();
  // Stops the test if nothing was stored, since at() would throw on a missing section.
  ASSERT_TRUE(stored.contains("currency"));
  // The stored number has to equal the one in memory exactly, so a limit can't apply to only one
  // of the two.
  EXPECT_EQ(stored.at("currency").GetNumber("crystal"), first.game.currency.m_crystal);
  EXPECT_EQ(stored.at("currency").GetNumber("cash"), first.game.currency.m_cash);
}

}  // namespace
}  // namespace racecore::economy_test
