// The seven sign-in gifts and what the task and achievement reward screens
// pay, with and without the VIP bonus.

#include "scripts/sign_in.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "profile/profile_support.h"

namespace racecore::profile_test {
namespace {

// --- Sign-in gifts ---

struct Claim {
  // The full balance expected after the claim, since the wallet is set to 0 before it.
  double cash;
  double crystal;
  // The gold gifts play one sound, the crystal gifts another and the car a third, so a gift paid
  // in the wrong currency fails here too.
  std::string sound;
  bool car;  // the seventh gift, "camaro"
};

// A booted game with saving open; the claims run on one launch by reopening
// the offer, as each later day would.
class SignInGifts : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    s.Boot();
    s.game.StartTestMode();
    // An empty wallet makes each balance after a claim equal to what the claim paid.
    s.game.currency.m_cash = 0;
    s.game.currency.m_crystal = 0;
  }
  // Claims the gift after `claimed` ones, the way a later day opens it.
  void ClaimAfter(int claimed) {
    // The count decides the gift: after 3 claims, DailyCheck gives the fourth.
    s.game.record_racer.m_dailycheck = claimed;
    // A successful claim closes this flag, so without reopening it a second claim in the same
    // session would be refused.
    s.game.record_racer.m_bDailyCheck = true;
    s.game.record_racer.DailyCheck();
  }
  Session s;
};

// In claim order, so claim n is at index n - 1. The seventh pays no money, only the car.
const std::vector<Claim> kClaims = {
    {500, 0, "audio/coin.ogg", false},   {600, 0, "audio/coin.ogg", false},  {0, 3, "audio/back.ogg", false},
    {0, 5, "audio/back.ogg", false},     {1500, 0, "audio/coin.ogg", false}, {0, 10, "audio/back.ogg", false},
    {0, 0, "audio/unlock_zs.ogg", true},
};

TEST_P(SignInGifts, GrantsTheGiftAsListedWithoutVipBonus) {
  const int claim = GetParam();
  const Claim& want = kClaims[static_cast<std::size_t>(claim - 1)];
  // Both ends of the VIP range must give the same amounts, as sign-in gifts carry no bonus, unlike
  // the task and achievement rewards further down.
  for (const int vip : {0, Currency::kMaxVip}) {
    s.game.currency.m_vip_lv = vip;
    s.game.currency.m_cash = 0;
    s.game.currency.m_crystal = 0;
    // Locks the car again, because the first VIP round of the seventh claim has already given it.
    // GetIndexByName counts from 1 and m_cars from 0, hence the - 1.
    s.game.record_car.m_cars[static_cast<std::size_t>(s.game.record_car.GetIndexByName("camaro") - 1)].unlock = false;
    // A new mark in each round keeps the sounds and notices of the first VIP level out of the
    // count for the second.
    const std::size_t mark = Mark(s);

    ClaimAfter(claim - 1);

    EXPECT_EQ(s.game.currency.m_cash, want.cash) << "VIP " << vip;
    EXPECT_EQ(s.game.currency.m_crystal, want.crystal) << "VIP " << vip;
    // Also checked for the six money gifts, which must leave the car locked.
    EXPECT_EQ(s.game.record_car.IsGetCar("camaro"), want.car) << "VIP " << vip;
    const std::vector<HostCall> sounds = CallsSince(s, mark, "sound");
    // Fatal on a wrong count, since the next line reads the first element.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].name, want.sound);

    const RecordRacer& racer = s.game.record_racer;
    EXPECT_EQ(racer.m_dailycheck, claim);
    EXPECT_FALSE(racer.m_bDailyCheck);
    const std::vector<HostCall> notices = CallsSince(s, mark, "notice");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].name, "checkIn");
    // The notice carries the number of the gift just claimed, counted from 1, as a double.
    EXPECT_EQ(notices[0].param, Value{static_cast<double>(claim)});
    EXPECT_EQ(s.Stored().at("record_racer").GetNumber("dailycheck"), claim) << "the claim is saved";
  }
}

// The end of Range isn't included, so this runs claims 1 to 7.
INSTANTIATE_TEST_SUITE_P(Claims, SignInGifts, ::testing::Range(1, 8),
                         [](const auto& info) { return "claim_" + std::to_string(info.param); });

// A car gift must name a catalogue car the player doesn't own from the start,
// or the claim gives nothing.
TEST(SignInTable, EveryCarGiftIsACatalogueCarNotOwnedAtTheStart) {
  Session s;
  s.Boot();
  // Counted so that the test can't pass just because the table holds no car gift and the loop
  // checks nothing.
  int carGifts = 0;
  for (const SignInGift& gift : SignIn()) {
    if (gift.type != "car") continue;
    ++carGifts;
    EXPECT_TRUE(s.game.property_car.IsCarExist(gift.name)) << gift.name;
    EXPECT_FALSE(s.game.record_car.IsGetCar(gift.name)) << gift.name;
  }
  EXPECT_GT(carGifts, 0);
}

TEST(SignInClaim, StampsTheClaimTime) {
  Session s;
  s.Boot();
  s.RunFrames(2, 1.0);
  // The two frames bring 2 seconds and this an hour, so the stamp reads 1:00:02. A stamp taken
  // from the frame time alone would miss the hour.
  s.bridge.AdvanceLocalTime(3600);
  // No flag has to be set here: a new profile boots with its first claim open.
  s.game.record_racer.DailyCheck();
  EXPECT_EQ(s.game.record_racer.m_checktime, (LocalTime{2027, 1, 1, 1, 0, 2}));
}

// Claims that change nothing: no money, no sound, no notice, no save.
struct RefusedCase {
  const char* label;
  int claimed;
  // Whether a claim is open for the day. The count of claimed gifts can refuse a claim on its own,
  // even when this is true.
  bool open;
  // The one log line expected, compared in full, so any further line fails the case as well.
  std::string line;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }

class RefusedClaim : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedClaim, ChangesNothing) {
  const RefusedCase& c = GetParam();
  Session s;
  s.Boot();
  s.game.StartTestMode();
  RecordRacer& racer = s.game.record_racer;
  racer.m_dailycheck = c.claimed;
  racer.m_bDailyCheck = c.open;
  // Everything a claim could change is noted first and compared afterwards, so the test doesn't
  // depend on what a new profile starts with.
  const double cash = s.game.currency.m_cash;
  const double crystal = s.game.currency.m_crystal;
  const int cars = s.game.record_car.GetOwnerCarCount();
  const LocalTime stamp = racer.m_checktime;
  // Moves the clock on, so a refused claim that stamped the time anyway would differ from the old
  // stamp.
  s.RunSeconds(1);
  const std::size_t mark = Mark(s);

  racer.DailyCheck();

  EXPECT_EQ(racer.m_dailycheck, c.claimed);
  EXPECT_EQ(racer.m_checktime, stamp);
  EXPECT_EQ(s.game.currency.m_cash, cash);
  EXPECT_EQ(s.game.currency.m_crystal, crystal);
  EXPECT_EQ(s.game.record_car.GetOwnerCarCount(), cars);
  // Saving is open here as well, so an empty store means that no save happened and not that saving
  // was blocked.
  EXPECT_TRUE(s.Stored().empty());
  EXPECT_EQ(LogSince(s, mark), std::vector<std::string>{c.line});
  for (const char* kind : {"sound", "notice", "save"}) EXPECT_TRUE(CallsSince(s, mark, kind).empty()) << kind;
}

// The first case has gifts left but is closed for the day. The second is open but has no eighth
// gift to give. Each has its own message.
INSTANTIATE_TEST_SUITE_P(
    Claims, RefusedClaim,
    ::testing::Values(RefusedCase{"closed_for_today", 2, false, "DailyCheck: no sign-in gift can be claimed now"},
                      RefusedCase{"no_eighth_gift", 7, true, "DailyCheck: every sign-in gift is claimed"}),
    [](const auto& info) { return std::string(info.param.label); });

// --- The seventh gift and the garage view ---

class CarGift : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Boot();
    camaro = s.game.record_car.GetIndexByName("camaro");
    // Indexes count from 1, so 0 would mean the car wasn't found, and the tests would then compare
    // against a car that doesn't exist.
    ASSERT_GT(camaro, 0);
    // Six gifts are claimed, so the next claim is the car.
    s.game.record_racer.m_dailycheck = 6;
  }
  // Used by all the garage tests, so each of them also proves that the car is given whatever state
  // the garage view is in. The returned log covers just the claim.
  std::vector<std::string> Claim() {
    const std::size_t mark = Mark(s);
    s.game.record_racer.DailyCheck();
    EXPECT_TRUE(s.game.record_car.IsGetCar("camaro"));
    return LogSince(s, mark);
  }
  Session s;
  int camaro = 0;
  // The car indexes the garage view was told to show, in order. It stays empty when the view is
  // left alone.
  std::vector<int> shown;
};

TEST_F(CarGift, AShownGarageViewSwitchesToTheNewCar) {
  OpenGarage(s, shown);
  // Starts on another car, so the claim has something to switch. The view must be told exactly
  // once.
  s.game.property_car.SetCurCar(1);
  Claim();
  EXPECT_EQ(shown, std::vector<int>{camaro});
}

TEST_F(CarGift, AGarageViewAlreadyOnThatCarIsLeftAlone) {
  OpenGarage(s, shown);
  // The view is already on the new car, so there is nothing to do. This is a normal case and not a
  // failure, so unlike the tests below it leaves no DailyCheck line.
  s.game.property_car.SetCurCar(camaro);
  const std::vector<std::string> log = Claim();
  EXPECT_TRUE(shown.empty());
  for (const std::string& line : log) EXPECT_FALSE(line.starts_with("DailyCheck")) << line;
}

TEST_F(CarGift, AGarageViewOnAClosedPageIsLeftAloneWithOneLine) {
  OpenGarage(s, shown);
  // The page can still be found after closing, so finding it isn't enough: the claim has to look
  // at whether it is open.
  s.pages.ClosePage(*s.pages.FindPage("Shenya"));
  s.game.property_car.SetCurCar(1);
  const std::vector<std::string> log = Claim();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("DailyCheck"); }), 1);
}

TEST_F(CarGift, AHiddenGarageViewIsLeftAloneWithOneLine) {
  OpenGarage(s, shown);
  // The page stays open and only the control is hidden, which must stop the switch just as a
  // closed page does.
  s.GetControl("Shenya", "garage")->SetShown(false);
  s.game.property_car.SetCurCar(1);
  const std::vector<std::string> log = Claim();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("DailyCheck"); }), 1);
}

TEST_F(CarGift, WithTheCareerPageClosedTheCarIsStillGivenWithOneLine) {
  // OpenGarage isn't called here, so there is no view at all. The count of 7 at the end shows that
  // the claim went through to its end.
  s.game.property_car.SetCurCar(1);
  const std::vector<std::string> log = Claim();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) { return line.starts_with("DailyCheck: garage view not shown"); }),
            1);
  EXPECT_EQ(s.game.record_racer.m_dailycheck, 7);
}

TEST_F(CarGift, AGarageControlWithoutTheViewOperationGetsOneLine) {
  headless::HeadlessPage& page = s.pages.AddPage("Shenya");
  // A plain control with the right name but no garage behaviour, so it is found and shown, yet
  // can't take the car index.
  page.Root().AddChild("garage", "static");
  s.pages.OpenAsWindow(page);
  s.game.property_car.SetCurCar(1);
  const std::vector<std::string> log = Claim();
  EXPECT_EQ(std::count(log.begin(), log.end(), "DailyCheck: the garage view offers no SetCarByIndex"), 1);
}

// --- Task and achievement rewards ---

struct VipCase {
  int vip;
  // A finished task pays its gold and crystals times the same VIP factor.
  RewardAmount task3;     // task_3 pays 500 gold and 2 crystals
  RewardAmount buyCarT2;  // achv_buy_car tier 2 pays 10 crystals
};

void PrintTo(const VipCase& c, std::ostream* os) { *os << "VIP " << c.vip; }

class RewardAmounts : public ::testing::TestWithParam<VipCase> {};

TEST_P(RewardAmounts, AddTheVipBonusOfTheWallet) {
  const VipCase& c = GetParam();
  Session s;
  s.Boot();
  s.game.currency.m_vip_lv = c.vip;
  // The first entry is task_3 with its 3 steps done. The second is the same task at 2, one short
  // of done.
  SetTasks(s, {{"task_3", 3}, {"task_3", 2}, {"task_1", 5}});
  AchvRecord& buyCar = s.game.record_racer.m_achv[0];
  ASSERT_EQ(buyCar.name, "achv_buy_car");
  // level counts the tiers reached and reward the tiers paid. With 3 reached and 1 paid, tier 2 is
  // owed next, and only that one, not tier 3 with it.
  buyCar.level = 3;
  buyCar.reward = 1;

  EXPECT_EQ(s.game.record_racer.GetTaskRewardAmount(1), c.task3);
  EXPECT_EQ(s.game.record_racer.GetAchvRewardAmount(1), c.buyCarT2) << "the next unpaid tier";
}

// The two bonuses begin at different levels. At VIP 3 the task doubles, 500 to 1000, while the
// achievement still pays 10. At VIP 5 the task pays four times, 2000 and 8, and the achievement
// three times, 30.
INSTANTIATE_TEST_SUITE_P(Levels, RewardAmounts,
                         ::testing::Values(VipCase{0, {500, 2}, {0, 10}}, VipCase{2, {500, 2}, {0, 10}},
                                           VipCase{3, {1000, 4}, {0, 10}}, VipCase{4, {1500, 6}, {0, 20}},
                                           VipCase{5, {2000, 8}, {0, 30}}),
                         [](const auto& info) { return "vip_" + std::to_string(info.param.vip); });

TEST(RewardAmounts, NothingIsOwedForUnfinishedPaidOrMissingEntries) {
  Session s;
  s.Boot();
  // Three tasks for three outcomes: unfinished at 2 of 3, finished but marked as paid below, and
  // finished with its reward still owed.
  SetTasks(s, {{"task_3", 2}, {"task_1", 5}, {"task_7", 10}});
  s.game.record_racer.m_task[1].reward = true;
  RecordRacer& racer = s.game.record_racer;
  EXPECT_EQ(racer.GetTaskRewardAmount(1), std::nullopt) << "unfinished";
  EXPECT_EQ(racer.GetTaskRewardAmount(2), std::nullopt) << "already paid";
  EXPECT_EQ(racer.GetTaskRewardAmount(3), (RewardAmount{500, 0}));
  // Tasks are numbered from 1, so 0 and 4 lie just outside the list of three. Both give no amount,
  // not an amount of zero.
  EXPECT_EQ(racer.GetTaskRewardAmount(0), std::nullopt);
  EXPECT_EQ(racer.GetTaskRewardAmount(4), std::nullopt);

  racer.m_achv[0].level = 2;
  // As many tiers paid as reached, so nothing is left to claim even though the achievement has
  // progress.
  racer.m_achv[0].reward = 2;
  EXPECT_EQ(racer.GetAchvRewardAmount(1), std::nullopt) << "every tier reached is paid";
  EXPECT_EQ(racer.GetAchvRewardAmount(2), std::nullopt) << "no tier reached";
  EXPECT_EQ(racer.GetAchvRewardAmount(29), std::nullopt);
}

}  // namespace
}  // namespace racecore::profile_test
