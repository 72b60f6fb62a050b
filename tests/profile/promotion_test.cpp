// The timed offers: starting gift packs, the countdown ticked by the frames,
// ownership ending an offer, test-drive offers, and the remote sale factors.

#include "scripts/promotion.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "profile/profile_support.h"
#include "scripts/util.h"
#include "ui/script/vip_info.h"

namespace racecore::profile_test {
namespace {

// An offer's run state as {time, active, finish}.
struct OfferRun {
  // Seconds left. A countdown that lands exactly on 0 stays there, while one that overshoots keeps
  // its negative rest: 0.5 less a frame of 1 gives -0.5.
  double time;
  // Set while the pack has been started and isn't over. It stays set at a time of exactly 0, so
  // this flag alone doesn't mean the countdown moves.
  bool active;
  // Set once the time falls below 0 or the player owns the pack's cars. A finished pack isn't
  // started again.
  bool finish;
  bool operator==(const OfferRun&) const = default;
};

void PrintTo(const OfferRun& r, std::ostream* os) {
  *os << "{" << r.time << (r.active ? ", active" : "") << (r.finish ? ", finish" : "") << "}";
}

// Copies only the three run fields, in table order, so a whole table can be compared with one
// EXPECT_EQ. Index 0 here is offer 1 in the numbered calls of Promotion.
std::vector<OfferRun> Packs(const Session& s) {
  std::vector<OfferRun> runs;
  for (const GiftPack& p : s.game.promotion.promotion_data) runs.push_back({p.time, p.active, p.finish});
  return runs;
}

// Overwrites the run state and leaves each pack's cars and window as they are. It returns void
// because ASSERT_EQ can only be used in such a function. The assertion leaves just this helper,
// not the calling test.
void SetPacks(Session& s, const std::vector<OfferRun>& runs) {
  std::vector<GiftPack>& packs = s.game.promotion.promotion_data;
  // Checked first because the loop indexes both vectors with the same i.
  ASSERT_EQ(runs.size(), packs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    packs[i].time = runs[i].time;
    packs[i].active = runs[i].active;
    packs[i].finish = runs[i].finish;
  }
}

// The state of the five packs after a boot: nothing started, nothing over. The third has 4200
// seconds where the others have 5400, so a mix-up of neighbours shows in the times.
const std::vector<OfferRun> kShipped = {
    {5400, false, false}, {5400, false, false}, {4200, false, false}, {5400, false, false}, {5400, false, false}};

// --- Starting gift packs ---

struct ActiveCase {
  const char* label;
  std::vector<OfferRun> before;
  // The whole table after the call, so a case also fails when a pack other than the expected one
  // was touched.
  std::vector<OfferRun> after;
  int activeBefore;  // GetActive before the call
};

void PrintTo(const ActiveCase& c, std::ostream* os) { *os << c.label; }

class StartPack : public ::testing::TestWithParam<ActiveCase> {};

// Active picks the first pack that is neither started nor over, and does nothing while a started
// pack still has time left.
TEST_P(StartPack, StartsTheNextWaitingPackUnlessOneRuns) {
  const ActiveCase& c = GetParam();
  Session s;
  s.Boot();
  SetPacks(s, c.before);
  // GetActive gives the 1-based number of the running pack and 0 when none runs though some aren't
  // over. With all five over it gives 5, so a nonzero answer alone doesn't prove that a pack is
  // running.
  EXPECT_EQ(s.game.promotion.GetActive(), c.activeBefore);
  // Taken after the setup so that dialogs opened by the boot aren't counted against Active.
  const std::size_t mark = Mark(s);
  s.game.promotion.Active(false);
  EXPECT_EQ(Packs(s), c.after);
  EXPECT_TRUE(CallsSince(s, mark, "open dialog").empty()) << "without uipop no dialog";
}

// These three states differ in how Active and the countdown treat them: an over pack is skipped by
// its finish flag, a running one blocks the next start, and a run-out one is still active but
// blocks nothing.
const OfferRun kOver{0, false, true};
const OfferRun kRunning{300, true, false};
const OfferRun kRanOut{0, true, false};

// The labels become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    States, StartPack,
    ::testing::Values(
        ActiveCase{
            "all_waiting", kShipped, {{5400, true, false}, kShipped[1], kShipped[2], kShipped[3], kShipped[4]}, 0},
        ActiveCase{"second_running",
                   {kOver, kRunning, kShipped[2], kShipped[3], kShipped[4]},
                   {kOver, kRunning, kShipped[2], kShipped[3], kShipped[4]},
                   2},
        // A pack whose time reached exactly 0 still counts as active but no longer runs.
        ActiveCase{"time_run_out_is_passed_over",
                   {kOver, kRanOut, kShipped[2], kShipped[3], kShipped[4]},
                   {kOver, kRanOut, {4200, true, false}, kShipped[3], kShipped[4]},
                   0},
        ActiveCase{"all_over", {kOver, kOver, kOver, kOver, kOver}, {kOver, kOver, kOver, kOver, kOver}, 5},
        ActiveCase{
            "over_and_run_out", {kOver, kRanOut, kOver, kOver, kRanOut}, {kOver, kRanOut, kOver, kOver, kRanOut}, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(StartPack, WithUipopOpensThePacksDialog) {
  Session s;
  s.Boot();
  // The page has to exist before the call, as a dialog without a page is only logged and doesn't
  // open.
  s.pages.AddPage("gift_lv3");
  // With pack 1 over, pack 2 is the next to start, and its window is gift_lv3. This shows that the
  // dialog follows the started pack and isn't always the first one.
  SetPacks(s, {kOver, kShipped[1], kShipped[2], kShipped[3], kShipped[4]});
  const std::size_t mark = Mark(s);
  s.game.promotion.Active(true);
  EXPECT_TRUE(s.IsOpen("gift_lv3"));
  EXPECT_EQ(CallsSince(s, mark, "open dialog").size(), 1u);
  const std::vector<std::string> log = LogSince(s, mark);
  EXPECT_NE(std::find(log.begin(), log.end(), "promotion Active: offer 2 window gift_lv3"), log.end());
}

// Starting the pack doesn't depend on its window. Here no page was added for pack 1, so the dialog
// fails with one log line while the pack is active all the same.
TEST(StartPack, AMissingDialogStillStartsThePack) {
  Session s;
  s.Boot();
  const std::size_t mark = Mark(s);
  s.game.promotion.Active(true);
  EXPECT_TRUE(s.game.promotion.promotion_data[0].active);
  const std::vector<std::string> log = LogSince(s, mark);
  EXPECT_NE(std::find(log.begin(), log.end(), "ui: no page chuxiao"), log.end());
}

// --- The countdown ---

TEST(Countdown, FramesCountTheRunningPackDownOnEveryChannel) {
  // The channel is given to the session when it is built, so each one gets a new session and its
  // own countdown.
  for (const char* channel : {"", "ios", "android_lumorix"}) {
    PlatformOptions options;
    options.channel = channel;
    Session s(options);
    s.Boot();
    s.game.promotion.Active(false);
    // Ten frames of half a second take 5 seconds off: 5400 - 5 = 5395. Halves are exact in binary,
    // so the comparison can be exact too.
    s.RunFrames(10, 0.5);
    EXPECT_EQ(s.game.promotion.PromotionTimeRemaining(1), 5395) << channel;
    // Pack 2 is only waiting, and a waiting pack loses no time.
    EXPECT_EQ(s.game.promotion.PromotionTimeRemaining(2), 5400) << channel;
  }
}

TEST(Countdown, ExactlyZeroKeepsThePackUntilTheNextOneStarts) {
  Session s;
  s.Boot();
  // One second left, so a frame of 1 lands on 0 without going below it.
  SetPacks(s, {{1, true, false}, kShipped[1], kShipped[2], kShipped[3], kShipped[4]});
  s.Frame(1);
  EXPECT_EQ(Packs(s)[0], (OfferRun{0, true, false})) << "reaching 0 is not running out";
  // A second frame tells a stopped countdown from one that merely hasn't ended yet: if it still
  // ran, the time would now be -1 and the pack over.
  s.Frame(1);
  EXPECT_EQ(Packs(s)[0], (OfferRun{0, true, false})) << "the countdown passes over it";
  // No pack counts as running now, which is what lets the next Active call start another one.
  EXPECT_EQ(s.game.promotion.GetActive(), 0);

  // Pack 1 is passed over because it is still marked active, so pack 2 starts and the next frame
  // takes it from 5400 to 5399.
  s.game.promotion.Active(false);
  s.Frame(1);
  EXPECT_EQ(Packs(s)[1], (OfferRun{5399, true, false}));

  // Below 0 it is over.
  SetPacks(s, {kRanOut, {0.5, true, false}, kShipped[2], kShipped[3], kShipped[4]});
  // The run-out first pack doesn't hold up the second one. Its 0.5 seconds become -0.5, which is
  // below 0 and ends it.
  s.Frame(1);
  EXPECT_EQ(Packs(s)[1], (OfferRun{-0.5, false, true}));
  // The negative rest is handed out as it is, so a caller showing the time has to expect values
  // below 0.
  EXPECT_EQ(s.game.promotion.PromotionTimeRemaining(2), -0.5);
}

TEST(Countdown, OnlyTheFirstRunningPackCounts) {
  Session s;
  s.Boot();
  // Two packs are active at once, a state Active itself doesn't produce. The first one found loses
  // the 2 seconds, 100 to 98, and the other keeps its 200.
  SetPacks(s, {kOver, {100, true, false}, {200, true, false}, kShipped[3], kShipped[4]});
  s.Frame(2);
  EXPECT_EQ(s.game.promotion.PromotionTimeRemaining(2), 98);
  EXPECT_EQ(s.game.promotion.PromotionTimeRemaining(3), 200);
}

TEST(Countdown, OwningEveryCarOfThePackEndsItAtOnce) {
  Session s;
  s.Boot();
  SetPacks(s, {kOver, kOver, kOver, {5000, true, false}, kShipped[4]});  // bentley and ferrari
  s.game.record_car.BuyCarByName("bentley");
  // Owning one of two cars doesn't end the offer: the frame just takes its second, 5000 to 4999.
  s.Frame(1);
  EXPECT_EQ(Packs(s)[3], (OfferRun{4999, true, false})) << "one car still to sell";
  EXPECT_TRUE(s.game.promotion.IsPromotionValid(4));

  s.game.record_car.BuyCarByName("ferrari");
  // Validity is worked out from the cars owned at the moment of the call, so it changes before any
  // frame has run. The active and finish flags follow with the next frame.
  EXPECT_FALSE(s.game.promotion.IsPromotionValid(4));
  s.Frame(1);
  // The ending frame still takes its second off, so the time is 4998 and not 4999.
  EXPECT_EQ(Packs(s)[3], (OfferRun{4998, false, true}));
}

TEST(Countdown, BadFrameTimesAreIgnored) {
  Session s;
  s.Boot();
  s.game.promotion.Active(false);
  // A negative time would add seconds to the offer, and a NaN would spread into the stored time
  // and make every later comparison false.
  for (const double bad : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
    const std::size_t mark = Mark(s);
    // Called directly, so the value reaches the countdown unchanged by the frame loop.
    s.game.promotion.UpdatePromotion(bad);
    EXPECT_EQ(s.game.promotion.PromotionTimeRemaining(1), 5400);
    EXPECT_EQ(LogSince(s, mark).size(), 1u);
  }
}

// --- Test-drive offers ---

TEST(TestDriveOffers, RunOneAtATimeAndEndWithTheirCar) {
  Session s;
  s.Boot();
  Promotion& promotion = s.game.promotion;
  // GetActiveDriver names the offer whose turn it is, even before it has been started.
  // IsActiveDriver tells whether it runs, hence 1 here and false on the next line.
  EXPECT_EQ(promotion.GetActiveDriver(), 1);
  EXPECT_FALSE(promotion.IsActiveDriver(1));
  EXPECT_FALSE(promotion.IsActiveDriver(3));
  EXPECT_EQ(promotion.TestDriverTimeRemaining(2), 2800);
  // There are two test drives and five packs, so 3 and 6 name no offer. Asking for their time
  // gives 0.
  EXPECT_EQ(promotion.TestDriverTimeRemaining(3), 0);
  EXPECT_EQ(promotion.PromotionTimeRemaining(6), 0);

  // The offer dialog starts offer 1.
  promotion.testdrive_data[0].active = true;
  s.Frame(10);
  EXPECT_TRUE(promotion.IsActiveDriver(1));
  // Offer 1 starts with 1800 seconds, and 10 are gone. Offer 2 waits for its turn with its time
  // untouched.
  EXPECT_EQ(promotion.TestDriverTimeRemaining(1), 1790);
  EXPECT_EQ(promotion.TestDriverTimeRemaining(2), 2800);

  s.game.record_car.BuyCarByName("lamborghini");
  // As with the packs, the purchase ends validity at once, and the next frame clears the active
  // flag and sets finish. Only then does the turn pass to offer 2.
  EXPECT_FALSE(promotion.IsTestDriverValid(1));
  s.Frame(1);
  EXPECT_FALSE(promotion.IsActiveDriver(1));
  EXPECT_TRUE(promotion.testdrive_data[0].finish);
  EXPECT_EQ(promotion.GetActiveDriver(), 2);

  promotion.testdrive_data[1].active = true;
  // One second more than the 2800 left, so the time goes below 0 instead of stopping on it.
  s.Frame(2801);
  EXPECT_TRUE(promotion.testdrive_data[1].finish) << "ran out of time";
  // With both offers over there is no next one, and the answer is 0.
  EXPECT_EQ(promotion.GetActiveDriver(), 0);
}

// This checks the tables themselves, not a running game, so the session isn't booted and only its
// car catalogue is used.
TEST(OfferTables, EveryCarOfEveryOfferIsInTheCatalogueOnce) {
  Session s;
  for (const GiftPack& pack : PromotionData()) {
    // A new set for each pack: a car may not appear twice within one pack, but the test allows it
    // in two different packs.
    std::set<std::string_view> cars;
    for (const std::string_view car : pack.car) {
      EXPECT_TRUE(s.game.property_car.IsCarExist(car)) << car;
      EXPECT_TRUE(cars.insert(car).second) << car << " twice in the pack of " << pack.window;
    }
  }
  // This set is shared by all test drives, so here a car may be offered only once in the whole
  // table.
  std::set<std::string_view> driven;
  for (const TestDrive& offer : TestdriveData()) {
    EXPECT_TRUE(s.game.property_car.IsCarExist(offer.car)) << offer.car;
    EXPECT_TRUE(driven.insert(offer.car).second) << offer.car << " offered twice for a test drive";
  }
}

// Each guide-tip number shows the key named like it.
TEST(OfferTables, EveryGuideTipNumberShowsItsOwnKey) {
  const std::pair<int, std::string_view> numbers[] = {
      {GUIDE_TASK, "guide_task"},
      {GUIDE_VIP, "guide_vip"},
      {GUIDE_PACK, "guide_pack"},
      {GUIDE_UPGRADE, "guide_upgrade"},
      {GUIDE_PAINT, "guide_paint"},
      {GUIDE_RANK, "guide_rank"},
      {GUIDE_PAINT_FREE, "guide_paint_free"},
      {GUIDE_MAINTAIN, "guide_maintain"},
      {GUIDE_MAINTAIN_1, "guide_maintain_1"},
      {GUIDE_MAINTAIN_2, "guide_maintain_2"},
      {GUIDE_UPGRADE_2, "guide_upgrade_2"},
      {REWARD_M6, "reward_m6"},
      {GUIDE_3_WIN, "guide_3_win"},
      {GUIDE_3_LOSE, "guide_3_lose"},
  };
  std::set<std::string_view> keys;
  for (const auto& [number, key] : numbers) {
    // At1 counts from 1 and gives null for a number outside the table, so that is checked before
    // the key is read.
    const std::string_view* shown = At1(GuideTipKeys(), number);
    ASSERT_NE(shown, nullptr) << key;
    EXPECT_EQ(*shown, key) << "guide tip " << number;
    EXPECT_TRUE(keys.insert(*shown).second) << *shown << " shown by two numbers";
  }
}

// One number below the range and one above it. Each is refused with its own log line, which makes
// two lines together.
TEST(OfferValidity, UnknownOffersAreNotValid) {
  Session s;
  s.Boot();
  const std::size_t mark = Mark(s);
  EXPECT_FALSE(s.game.promotion.IsPromotionValid(0));
  EXPECT_FALSE(s.game.promotion.IsTestDriverValid(3));
  EXPECT_EQ(LogSince(s, mark).size(), 2u);
}

// --- Sale factors ---

// One table for the rule and every price that goes through it: the remote
// factor of a car applies from 0 up to below 1, floored; anything else, or no
// factor at all, leaves the price.
struct SaleCase {
  const char* label;
  std::optional<double> factor;  // nothing: unset
  double price;
  // The price after flooring, or the unchanged price when the factor doesn't apply.
  double result;
};

void PrintTo(const SaleCase& c, std::ostream* os) { *os << c.label; }

class SaleFactor : public ::testing::TestWithParam<SaleCase> {};

struct PriceOperation {
  // The section of remote values this price reads. Crystal and gold prices share one, paint and
  // modification have their own.
  const char* section;
  // The four price functions have the same signature, which lets one loop run them all through a
  // member pointer.
  double (Promotion::*op)(std::string_view, double) const;
};

// Each case is checked twice: on the bare rule, then through the four price functions, so a
// function that skips the rule or reads another section fails under its section name.
TEST_P(SaleFactor, AppliesFromZeroUpToBelowOneAndFloors) {
  const SaleCase& c = GetParam();
  // The host answers -1 for a value it doesn't hold.
  EXPECT_EQ(ApplySaleFactor(c.price, c.factor.value_or(-1)), c.result) << "the rule itself";
  const std::array<PriceOperation, 4> operations{{{"sales", &Promotion::GetCrystal},
                                                  {"sales", &Promotion::GetGold},
                                                  {"painting", &Promotion::GetColorPrice},
                                                  {"modify", &Promotion::GetModifyPrice}}};
  for (const PriceOperation& operation : operations) {
    // A new session for each function, so a factor set for one section can't reach the next.
    Session s;
    // In the unset case no call is made, so the price function meets a missing value instead of a
    // stored -1.
    if (c.factor) s.bridge.SetPromotionValue(operation.section, "m6", *c.factor);
    // A factor of another car or section doesn't apply.
    s.bridge.SetPromotionValue(operation.section, "audi", 0.5);
    s.bridge.SetPromotionValue("other", "m6", 0.5);
    s.Boot();
    EXPECT_EQ((s.game.promotion.*operation.op)("m6", c.price), c.result) << operation.section;
  }
}

// Flooring shows in 99 * 0.5 = 49.5, which gives 49, and in 100 * 0.999 = 99.9, which gives 99. A
// factor of 0 is valid and makes the item free, while 1 is already outside the range. NaN fails
// both range comparisons and so leaves the price.
INSTANTIATE_TEST_SUITE_P(
    Factors, SaleFactor,
    ::testing::Values(SaleCase{"half", 0.5, 100, 50}, SaleCase{"half_floored", 0.5, 99, 49},
                      SaleCase{"three_quarters", 0.75, 333, 249}, SaleCase{"zero_makes_it_free", 0.0, 333, 0},
                      SaleCase{"just_below_one", 0.999, 100, 99}, SaleCase{"one_leaves_the_price", 1.0, 333, 333},
                      SaleCase{"above_one", 1.5, 333, 333}, SaleCase{"negative", -0.5, 333, 333},
                      SaleCase{"minus_one", -1.0, 333, 333}, SaleCase{"unset", std::nullopt, 333, 333},
                      SaleCase{"not_a_number", std::numeric_limits<double>::quiet_NaN(), 100, 100},
                      SaleCase{"infinite", std::numeric_limits<double>::infinity(), 100, 100}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace racecore::profile_test
