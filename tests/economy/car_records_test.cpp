// The player's car records: what a save holds, ownership queries, upgrade
// counts, paints and the repair paid by a rewarded video.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "economy/economy_support.h"
#include "ui/script/page_ops.h"

namespace racecore::economy_test {
namespace {

// Catalogue numbers, counted from 1. A save doesn't use them for its entries: those are numbered
// c1, c2 and so on in the order written, and each carries the car's name.
constexpr int kAudiTT = 1;
constexpr int kCamaro = 3;
constexpr int kGtr = 4;
constexpr int kAudi = 5;

// A record that still equals its initial state is left out of the save, so a new game writes no
// car entries, just the selected car's number and the count.
TEST(CarRecordsSave, RecordsAsInitBuildsThemWriteOnlyTheSelectionAndAZeroCount) {
  auto s = Started();
  SaveSection section;
  s->game.record_car.Save(section);
  EXPECT_EQ(section, Section({{"index", 1.0}, {"count", 0.0}}));
}

// A changed sale value is enough to get a record written, even for a locked car. Audi is car 5 but
// becomes entry c1, as the first and only record saved, and its name takes it back to the right
// car on loading.
TEST(CarRecordsSave, ACarPassedByAfterATestDriveIsSavedAndComesBackNotOwned) {
  auto s = Started();
  s->game.record_car.GetRecord(kAudi)->sale = 1;
  const SaveSection section = Snapshot(s->game).at("record_car");
  EXPECT_EQ(section.GetNumber("count"), 1);
  EXPECT_EQ(section.GetText("c1name"), "audi");
  EXPECT_EQ(section.GetBool("c1unlock"), false);

  auto reloaded = StartedOn({{"record_car", section}});
  const CarRecord& audi = *reloaded->game.record_car.GetRecord(kAudi);
  EXPECT_FALSE(audi.unlock);
  EXPECT_EQ(audi.sale, 1);
  EXPECT_EQ(audi.life, 800) << "a car never bought keeps the default life";
  EXPECT_EQ(reloaded->game.record_car.GetOwnerCarCount(), 0);
}

// Only the name ties an entry to its car: c1 goes to car 4 and c2 to car 3.
TEST(CarRecordsSave, RecordsAreMatchedByNameNotByPosition) {
  // Entries written in another order than the catalogue's.
  auto s = StartedOn({{"record_car", Section({{"index", 4.0},
                                              {"count", 2.0},
                                              {"c1name", std::string("gtr")},
                                              {"c1unlock", true},
                                              {"c1nos", 3.0},
                                              {"c2name", std::string("camaro")},
                                              {"c2unlock", true},
                                              {"c2ctrl", 2.0}})}});
  const RecordCar& records = s->game.record_car;
  EXPECT_TRUE(records.GetRecord(kGtr)->unlock);
  EXPECT_EQ(records.GetRecord(kGtr)->nos, 3);
  EXPECT_TRUE(records.GetRecord(kCamaro)->unlock);
  EXPECT_EQ(records.GetRecord(kCamaro)->ctrl, 2);
  // The saved index is a catalogue number and not an entry number: 4 selects gtr although the save
  // has two entries.
  EXPECT_EQ(s->game.property_car.GetCurCarIndex(), kGtr);
}

// The cars bought beforehand, the name asked about and the expected answer.
struct BetterCase {
  std::string name;
  std::set<int> owned;
  std::string car;
  bool expected;
};

void PrintTo(const BetterCase& c, std::ostream* os) { *os << c.name; }

class CarRecordsOwnership : public ::testing::TestWithParam<BetterCase> {};

// Better means later in the catalogue, whatever the ratings say. Owning car 7 answers yes for
// audi, which is car 5, while owning cars 1 to 4 does not. An unknown name gives false even when
// the last car is owned.
TEST_P(CarRecordsOwnership, IsGetCarOrBetterLooksAtTheCarAndEveryLaterOne) {
  const BetterCase& c = GetParam();
  auto s = Started();
  // A fresh session owns no car, so the owner count must end up equal to the size of this set.
  for (const int car : c.owned) s->game.record_car.BuyCar(car);
  EXPECT_EQ(s->game.record_car.IsGetCarOrBetter(c.car), c.expected);
  EXPECT_EQ(s->game.record_car.GetOwnerCarCount(), static_cast<int>(c.owned.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, CarRecordsOwnership,
                         ::testing::Values(BetterCase{"LaterCarOnly", {7}, "audi", true},
                                           BetterCase{"ThatCar", {5}, "audi", true},
                                           BetterCase{"LastCar", {22}, "audi_tt", true},
                                           BetterCase{"OnlyEarlierCars", {1, 2, 3, 4}, "audi", false},
                                           BetterCase{"Nothing", {}, "audi_tt", false},
                                           BetterCase{"UnknownCar", {1, 22}, "delorean", false}),
                         [](const ::testing::TestParamInfo<BetterCase>& info) { return info.param.name; });

TEST(CarRecordsBuy, OwnsTheCarAtFullLifeAndKeepsLevelsPaintAndSale) {
  auto s = Started();
  // Stays a reference to the stored record, so the checks after the purchase see what BuyCarByName
  // changed.
  CarRecord& camaro = *s->game.record_car.GetRecord(kCamaro);
  camaro.nos = 2;
  camaro.speed = 3;
  camaro.accl = 4;
  camaro.ctrl = 5;
  camaro.color = 2;
  camaro.sale = 1;
  // Buying sets unlock and fills life to the camaro's 540. Upgrades, paint and sale value set
  // before the purchase must survive it.
  s->game.record_car.BuyCarByName("camaro");
  EXPECT_TRUE(camaro.unlock);
  EXPECT_EQ(camaro.life, 540);
  EXPECT_EQ(std::vector<int>({camaro.nos, camaro.speed, camaro.accl, camaro.ctrl}), std::vector<int>({2, 3, 4, 5}));
  EXPECT_EQ(camaro.color, 2);
  EXPECT_EQ(camaro.sale, 1);
  EXPECT_TRUE(s->game.record_car.IsGetCar("camaro"));

  // Counted beforehand, so the unknown name must add one line; the owner count then shows that no
  // car was bought.
  const int lines = LogsWith(*s, "GetRecordByName null:delorean");
  s->game.record_car.BuyCarByName("delorean");
  EXPECT_EQ(LogsWith(*s, "GetRecordByName null:delorean"), lines + 1);
  EXPECT_EQ(s->game.record_car.GetOwnerCarCount(), 1);
}

// A step is a level above 1, and cars that aren't owned count too, as none is bought here. The
// camaro's nos at 2 adds 1 and the gtr's accl at 3 adds 2, which makes 3.
TEST(CarRecordsUpgrade, CountsStepsOverAllCarsAndUpgradeTopAddsSixteenFromScratch) {
  auto s = Started();
  RecordCar& records = s->game.record_car;
  EXPECT_EQ(records.GetUpgradeCount(), 0);
  EXPECT_EQ(records.GetUpgradeTopCount(), 0);
  records.GetRecord(kCamaro)->nos = 2;
  EXPECT_EQ(records.GetUpgradeCount(), 1);
  records.GetRecord(kGtr)->accl = 3;
  EXPECT_EQ(records.GetUpgradeCount(), 3);

  // All four stats go from 1 to 5, so 4 * 4 = 16 steps are added. IsUpgradeTop needs all of them:
  // the camaro with one raised stat doesn't qualify.
  records.UpgradeTop(kAudiTT);
  EXPECT_EQ(records.GetUpgradeCount(), 3 + 16);
  EXPECT_TRUE(records.IsUpgradeTop(kAudiTT));
  EXPECT_FALSE(records.IsUpgradeTop(kCamaro));
  EXPECT_EQ(records.GetUpgradeTopCount(), 1);
  records.UpgradeTop(kAudiTT);
  EXPECT_EQ(records.GetUpgradeCount(), 3 + 16) << "a second full upgrade adds nothing";
}

// Paints are numbered from 1 and stored at position paint - 1 in colorunlock. A count above 0
// means unlocked, and paint 1 starts at 1.
TEST(CarRecordsPaint, UnlockColorSelectsThePaintAndCountsEachChoice) {
  auto s = Started();
  RecordCar& records = s->game.record_car;
  EXPECT_TRUE(records.IsColorUnlock(kAudiTT, 1));
  EXPECT_FALSE(records.IsColorUnlock(kAudiTT, 4));

  records.UnlockColor(kAudiTT, 4);
  EXPECT_EQ(records.GetRecord(kAudiTT)->color, 4);
  EXPECT_TRUE(records.IsColorUnlock(kAudiTT, 4));
  records.UnlockColor(kAudiTT, 1);
  records.UnlockColor(kAudiTT, 4);
  // Paint 1 went from its initial 1 to 2 by being chosen again; paint 4 was chosen twice from 0.
  EXPECT_EQ(records.GetRecord(kAudiTT)->colorunlock, std::vector<int>({2, 0, 0, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(records.IsColorUnlock(kCamaro, 4)) << "paints belong to one car";

  // Numbers outside 1 to 10 are ignored: neither the selected paint nor its unlocked state may
  // change.
  records.UnlockColor(kAudiTT, 11);
  records.UnlockColor(kAudiTT, 0);
  EXPECT_EQ(records.GetRecord(kAudiTT)->color, 4);
  EXPECT_FALSE(records.IsColorUnlock(kAudiTT, 11));
}

// Paint 9 is selected while its counter is 0. Loading treats the selection as proof that the paint
// is unlocked, so the car can't wear a locked one; paint 8 has no such claim and stays locked.
TEST(CarRecordsPaint, TheSelectedPaintLoadsUnlockedEvenWhenItsCounterSaysLocked) {
  auto s = StartedOn({{"record_car", Section({{"count", 1.0},
                                              {"c1name", std::string("audi_tt")},
                                              {"c1unlock", true},
                                              {"c1color", 9.0},
                                              {"c1colorcount", 10.0},
                                              {"c1clr1", 1.0},
                                              {"c1clr9", 0.0}})}});
  EXPECT_TRUE(s->game.record_car.IsColorUnlock(kAudiTT, 9));
  EXPECT_FALSE(s->game.record_car.IsColorUnlock(kAudiTT, 8));
}

// The saved list has 3 places but paint 9 needs position 8, so loading has to make room before it
// marks the paint. Paint 3 lies within the saved length but has no value, and loads locked.
TEST(CarRecordsPaint, ASavedColourListShorterThanTheSelectedPaintStillUnlocksIt) {
  auto s = StartedOn({{"record_car", Section({{"count", 1.0},
                                              {"c1name", std::string("audi_tt")},
                                              {"c1unlock", true},
                                              {"c1color", 9.0},
                                              {"c1colorcount", 3.0},
                                              {"c1clr1", 1.0},
                                              {"c1clr2", 1.0}})}});
  RecordCar& records = s->game.record_car;
  EXPECT_TRUE(records.IsColorUnlock(kAudiTT, 9));
  EXPECT_TRUE(records.IsColorUnlock(kAudiTT, 2));
  EXPECT_FALSE(records.IsColorUnlock(kAudiTT, 3));
  // Paint 10 lies past the saved length and past the selected paint, so the list must take it as
  // well.
  records.UnlockColor(kAudiTT, 10);
  EXPECT_TRUE(records.IsColorUnlock(kAudiTT, 10));
}

// A repair page waiting for the video that pays its repair.
class RepairPage : public WidgetBehaviour, public RepairPageOps {
 public:
  // Counts the calls, so a test can tell one message from none or several.
  void OnVideoFinish() override { ++finished; }
  int finished = 0;
};

// VideoFix remembers the car and the page, and OnVideoFix settles both. A repair already running
// on the clock is cut short: life is full and fix is cleared at once.
TEST(CarRecordsVideoFix, AWatchedVideoRepairsAtOnceAndTellsThePage) {
  auto s = Started();
  RecordCar& records = s->game.record_car;
  records.BuyCar(kCamaro);
  records.GetRecord(kCamaro)->life = 100;
  records.FixCar(kCamaro, false);
  // The records keep a plain pointer to this local page, which is destroyed before the session.
  // The pointer must be null again by the end of the test.
  RepairPage page;
  records.VideoFix(kCamaro, &page);
  EXPECT_EQ(records.m_fix_by_video, kCamaro);

  records.OnVideoFix(true);

  EXPECT_EQ(records.GetRecord(kCamaro)->life, 540);
  EXPECT_FALSE(records.GetRecord(kCamaro)->fix);
  EXPECT_EQ(page.finished, 1);
  // 0 means that no car waits, which works because car numbers start at 1. Left set, it would let
  // a later video repair the car again.
  EXPECT_EQ(records.m_fix_by_video, 0);
  EXPECT_EQ(records.m_delegate_video, nullptr);
}

// An unwatched video clears the waiting car and the page just as a watched one does, but leaves
// life at 100 and doesn't call OnVideoFinish.
TEST(CarRecordsVideoFix, AVideoNotWatchedToTheEndDropsTheRepairAndTellsNoOne) {
  auto s = Started();
  RecordCar& records = s->game.record_car;
  records.BuyCar(kCamaro);
  records.GetRecord(kCamaro)->life = 100;
  RepairPage page;
  records.VideoFix(kCamaro, &page);

  records.OnVideoFix(false);

  EXPECT_EQ(records.GetRecord(kCamaro)->life, 100);
  EXPECT_EQ(page.finished, 0);
  EXPECT_EQ(records.m_fix_by_video, 0);
  EXPECT_EQ(records.m_delegate_video, nullptr);
}

// The page gets its message through RepairPageOps, which a bare WidgetBehaviour lacks. The repair
// must not depend on that.
TEST(CarRecordsVideoFix, APageWithoutTheRepairOperationIsToldNothingButTheCarIsRepaired) {
  auto s = Started();
  RecordCar& records = s->game.record_car;
  records.BuyCar(kAudiTT);
  records.GetRecord(kAudiTT)->life = 0;
  WidgetBehaviour plainPage;
  records.VideoFix(kAudiTT, &plainPage);
  records.OnVideoFix(true);
  EXPECT_EQ(records.GetRecord(kAudiTT)->life, 500);
}

}  // namespace
}  // namespace racecore::economy_test
