// Saving and loading the settings, the wallet, the car records and the level
// records: a round trip through a store file, and damaged sections that must
// load without a crash and leave every count and level in its range.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "economy/economy_support.h"

namespace racecore::economy_test {
namespace {

// Car numbers count from 1. The damaged car cases store the name "camaro" and read the result
// through GetRecord(kCamaro), so this constant has to stay the number that the game gives that
// name.
constexpr int kCamaro = 3;
constexpr int kMaserati = 7;

TEST(EconomySaveRoundTrip, EveryTableComesBackFromTheStoreFile) {
  // Declared outside the inner block so that the folder and its store file outlive the first
  // session. The second session then starts on what the first one wrote.
  ScratchDir file;
  {
    // The block ends this session before the next one starts, so a value found later can have come
    // only through the store file, not through a live object.
    auto s = Started(file.StoreOptions());
    Game& game = s->game;
    // Opens the save gate. Without this call Save stores nothing, as the next test shows, and the
    // second session would start on an empty store.
    game.StartTestMode();

    game.config.SetData(Config::CAMERA_MODE, 1.0);
    game.config.SetData(Config::VIBRATOR_ENABLE, true);
    game.config.SetData(Config::VISUAL_LEVEL, 3.0);
    // Music volume is set and read back through the bridge instead of the settings table. The
    // check after the restart therefore also shows that the loaded value was passed on to the
    // platform.
    game.bridge.SetMusicGain(0.25);

    Currency& wallet = game.currency;
    wallet.m_star = 17;
    wallet.m_cash = 1234.5;
    wallet.m_crystal = 88;
    wallet.m_vip_lv = 3;
    wallet.m_share = true;
    wallet.Like();
    game.OnGiftCode("crystal", 20.0);  // crystals 108, one gift-code record

    RecordCar& cars = game.record_car;
    cars.BuyCar(kCamaro);
    CarRecord& camaro = *cars.GetRecord(kCamaro);
    camaro.nos = 2;
    camaro.speed = 3;
    camaro.accl = 4;
    camaro.ctrl = 5;
    // Also selects the paint: no line here sets camaro.color, yet the reloaded record must have
    // color 9 as well as the unlock.
    cars.UnlockColor(kCamaro, 9);
    camaro.life = 300;
    // With false the repair is left running. After the restart the record must still have fix set
    // and the full 72 s to go. Life is set to 300 just before, because the repair time depends on
    // it: a car at life 0 takes 120 s.
    cars.FixCar(kCamaro, false);
    // This car is not bought, so the later checks for unlock false and sale 1 show that the record
    // of a car the player does not own is saved too.
    cars.GetRecord(kMaserati)->sale = 1;
    game.property_car.SetCurCar(kCamaro);

    RecordLevel& levels = game.record_level;
    // The arguments are the type, which counts from 0, and the level, which counts from 1.
    LevelRecord& level = *levels.GetRecord(1, 2);
    level.win = true;
    level.play = 4;
    level.star = 2;
    level.helmet = 1;
    level.time = 61.5;
    level.rank = 2;
    level.distance = 120;
    // Writes 10 to 17, a different number in each slot, so that slots which are swapped, shifted
    // or dropped on the way through the file show up in the matching loop after the restart.
    for (int i = 0; i < 8; ++i) level.time_point[static_cast<std::size_t>(i)] = 10 + i;
    levels.GetRecord(0, 3)->win = true;
    levels.UnlockType(3);
    levels.m_sel_type = 1;
    levels.m_sel_level = 2;
    levels.GetCityRecord("tokyo")->time = 45.5;
    levels.GetCityRecord("tokyo")->car = "camaro";

    game.Save();
  }

  // StartTestMode is not called on this session, so the checks below see the state that loading
  // alone produces.
  auto s = Started(file.StoreOptions());
  Game& game = s->game;
  // Confirms that the section was handed to the loader once. Without it, a setting whose default
  // happened to match could pass with nothing loaded.
  EXPECT_EQ(CallsNamed(*s, "load section", "config"), 1);

  EXPECT_EQ(game.config.GetNumber(Config::CAMERA_MODE), 1);
  EXPECT_TRUE(game.config.GetBool(Config::VIBRATOR_ENABLE));
  EXPECT_EQ(game.bridge.GetMusicGain(), 0.25);
  // VISUAL_LEVEL was stored as 3.0. Reading the bridge shows that loading applies the setting to
  // the platform and does not just keep the number.
  EXPECT_EQ(s->bridge.GraphicsQuality(), 3);

  const Currency& wallet = game.currency;
  EXPECT_EQ(wallet.m_star, 17);
  // The wallet was set to 1234.5, so the other 1000 was added by a step after that assignment. A
  // change to such a reward breaks this line even when saving works.
  EXPECT_EQ(wallet.m_cash, 1234.5 + 1000);
  EXPECT_EQ(wallet.m_crystal, 108);
  EXPECT_EQ(wallet.m_vip_lv, 3);
  EXPECT_TRUE(wallet.m_share);
  EXPECT_TRUE(wallet.IsLike());
  EXPECT_FALSE(wallet.IsRate());
  ASSERT_EQ(wallet.m_gift_code.size(), 1u);
  // The number passed to OnGiftCode is both the record's id and the amount granted: 20 gives id 20
  // and takes the crystals from 88 to 108.
  EXPECT_EQ(wallet.m_gift_code[0].id, 20);
  EXPECT_EQ(wallet.m_gift_code[0].count, 1);
  // Compares a time stored by the first session with the clock of the second. This needs both
  // headless clocks to start at the same moment and to stand still unless a test advances them;
  // the 72 s check below relies on the same thing.
  EXPECT_EQ(wallet.m_gift_code[0].time, s->bridge.GetLocalTime());
  // Taken before the code is entered again. The reloaded record says that code 20 was used less
  // than a week ago, so the second call must add nothing.
  const double crystals = wallet.m_crystal;
  game.OnGiftCode("crystal", 20.0);
  EXPECT_EQ(wallet.m_crystal, crystals) << "the weekly limit survives the restart";

  const RecordCar& cars = game.record_car;
  const CarRecord& camaro = *cars.GetRecord(kCamaro);
  EXPECT_TRUE(camaro.unlock);
  EXPECT_EQ(camaro.nos, 2);
  EXPECT_EQ(camaro.speed, 3);
  EXPECT_EQ(camaro.accl, 4);
  EXPECT_EQ(camaro.ctrl, 5);
  EXPECT_EQ(camaro.color, 9);
  EXPECT_TRUE(cars.IsColorUnlock(kCamaro, 9));
  EXPECT_EQ(camaro.life, 300);
  EXPECT_TRUE(camaro.fix);
  EXPECT_FALSE(cars.GetRecord(kMaserati)->unlock);
  EXPECT_EQ(cars.GetRecord(kMaserati)->sale, 1);
  EXPECT_EQ(game.property_car.GetCurCarIndex(), kCamaro);
  // The repair keeps running across the restart: 72 s in all at life 300.
  ASSERT_EQ(cars.RepairTimeLeft(kCamaro), 72);
  // The time left follows the local clock: 72 - 20 = 52. The assertion above stops the test if the
  // starting value is already wrong, since this result would then mean nothing.
  s->bridge.AdvanceLocalTime(20);
  EXPECT_EQ(cars.RepairTimeLeft(kCamaro), 52);

  RecordLevel& levels = game.record_level;
  const LevelRecord& level = *levels.GetRecord(1, 2);
  EXPECT_TRUE(level.win);
  EXPECT_EQ(level.play, 4);
  EXPECT_EQ(level.star, 2);
  EXPECT_EQ(level.helmet, 1);
  EXPECT_EQ(level.time, 61.5);
  EXPECT_EQ(level.rank, 2);
  EXPECT_EQ(level.distance, 120);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(level.time_point[static_cast<std::size_t>(i)], 10 + i);
  EXPECT_TRUE(levels.GetRecord(0, 3)->win);
  // UnlockType(3) opened the first level of type 3. Type 4 was left alone, so its first level
  // shows that the unlock did not spread to the next type.
  EXPECT_TRUE(levels.IsLevelUnlock(3, 1));
  EXPECT_FALSE(levels.IsLevelUnlock(4, 1));
  EXPECT_EQ(levels.m_sel_type, 1);
  EXPECT_EQ(levels.m_sel_level, 2);
  EXPECT_EQ(levels.GetCityRecord("tokyo")->time, 45.5);
  EXPECT_EQ(levels.GetCityRecord("tokyo")->car, "camaro");
}

TEST(EconomySaveRoundTrip, NothingReachesTheFileBeforeTheSaveGateOpens) {
  ScratchDir file;
  {
    // StartTestMode is left out on purpose, so the gate stays closed and the call to Save below
    // must have no effect.
    auto s = Started(file.StoreOptions());
    s->game.currency.m_cash = 500;
    s->game.record_car.BuyCar(kCamaro);
    s->game.Save();
    EXPECT_EQ(Saves(*s), 0);
  }
  auto s = Started(file.StoreOptions());
  // The save count above covers the first session while it runs. An empty store here also rules
  // out a write when that session ended or while this one started.
  EXPECT_TRUE(s->Stored().empty());
  EXPECT_EQ(s->game.currency.m_cash, 0);
  EXPECT_FALSE(s->game.record_car.IsGetCar("camaro"));
}

// Damaged sections: each case stores one section, starts a game on it, and
// checks what it must read; every case then also checks that the table is in
// range and that saving and loading it again changes nothing.

struct DamagedCase {
  // Becomes the last part of the test's name, so it must be unique within its suite and made of
  // plain letters and digits; googletest rejects names with spaces or punctuation.
  std::string name;
  SaveSection section;
  // Takes a session it may change, because the gift-code cases open the save gate and enter codes.
  // It runs before the range checks and the second round trip, which therefore see the state it
  // leaves behind.
  std::function<void(Session&)> check;
};

// googletest finds this function by its name and argument type and uses it to print the parameter.
// Without it, a failure would show the bytes of the struct instead of the case name.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

void ExpectCurrencyInRange(const Currency& wallet) {
  EXPECT_GE(wallet.m_vip_lv, 0);
  EXPECT_LE(wallet.m_vip_lv, 5);
  for (const GiftCodeRecord& record : wallet.m_gift_code) EXPECT_GE(record.count, 0);
}

// Walks the whole catalogue, not just the car that a case damaged, so an entry that lands on the
// wrong car is caught as well.
void ExpectCarsInRange(Game& game) {
  for (int i = 1; i <= game.property_car.GetCarCount(); ++i) {
    SCOPED_TRACE(i);
    const CarRecord& r = *game.record_car.GetRecord(i);
    for (const int level : {r.nos, r.speed, r.accl, r.ctrl}) {
      EXPECT_GE(level, 1);
      EXPECT_LE(level, MAX_UPGRADE_LEVLE);
    }
    EXPECT_GE(r.color, 1);
    EXPECT_LE(r.color, 10);
    // An upper limit only, because the list may be shorter than ten. The entry at index 0 belongs
    // to paint 1, as the default list that starts with 1 shows.
    EXPECT_LE(r.colorunlock.size(), 10u);
    // Must hold even when the stored counter disagrees. In ColourCounterNegative, paint 2 is
    // selected with a counter of -7 and still counts as unlocked, while paint 3 with -1 is not
    // selected and stays locked.
    EXPECT_TRUE(game.record_car.IsColorUnlock(i, r.color)) << "the selected paint counts as unlocked";
    EXPECT_GE(r.life, 0);
    EXPECT_GE(r.sale, 0);
    EXPECT_GE(game.property_car.GetCarRate(i), 0);
    EXPECT_GE(game.property_car.GetRepairTime(i), 0);
    EXPECT_GE(game.record_car.RepairTimeLeft(i), 0);
  }
  const int selected = game.property_car.GetCurCarIndex();
  EXPECT_GE(selected, 1);
  EXPECT_LE(selected, game.property_car.GetCarCount());
}

void ExpectLevelsInRange(Game& game) {
  RecordLevel& levels = game.record_level;
  for (const auto& [type, records] : levels.m_levels) {
    for (const LevelRecord& r : records) {
      EXPECT_GE(r.star, 0);
      EXPECT_LE(r.star, 3);
      EXPECT_TRUE(r.helmet == 0 || r.helmet == 1) << r.helmet;
      EXPECT_GE(r.play, 0);
    }
  }
  // An assertion, because the loop below indexes m_cities by the size of CityNameByNum and would
  // read past its end if it were shorter. On failure it leaves just this helper; RunDamaged
  // carries on.
  ASSERT_EQ(levels.m_cities.size(), CityNameByNum.size());
  for (std::size_t i = 0; i < CityNameByNum.size(); ++i) {
    // CityNamedOutOfOrderKeepsItsPlace has an empty check of its own and relies on this line. It
    // stores "tokyo" as the name of city 1, yet the first record must keep the first name in
    // CityNameByNum.
    EXPECT_EQ(levels.m_cities[i].name, CityNameByNum[i]) << "city records stay in city-number order";
  }
  // The selected type and level must lead to real race data. Ranges alone would not prove this,
  // since the valid levels depend on the type.
  EXPECT_NE(game.level_data.GetRaceData(levels.m_sel_type, levels.m_sel_level), nullptr);
  EXPECT_GE(levels.GetTotalHelmet(), 0);
  EXPECT_LE(levels.LevelFinishCount(), levels.LevelCount());
}

// Loading corrects bad values, so what is saved afterwards must load unchanged. A stored vip_lv of
// 7 becomes 5, is saved as 5 and must come back as 5. Only the one table is stored for the second
// game, so its section has to hold up without help from the others.
void ExpectStableAfterASecondRoundTrip(Game& game, const std::string& table) {
  const SaveSection once = Snapshot(game).at(table);
  auto again = StartedOn({{table, once}});
  EXPECT_EQ(Snapshot(again->game).at(table), once);
}

void RunDamaged(const std::string& table, const DamagedCase& c) {
  auto s = StartedOn({{table, c.section}});
  // Checked first, because a section that was not loaded would leave the defaults, and many cases
  // expect exactly those. The range checks for all three record tables then run whichever table
  // was damaged.
  EXPECT_EQ(CallsNamed(*s, "load section", table), 1);
  c.check(*s);
  ExpectCurrencyInRange(s->game.currency);
  ExpectCarsInRange(s->game);
  ExpectLevelsInRange(s->game);
  ExpectStableAfterASecondRoundTrip(s->game, table);
}

// Larger than a 32-bit int can hold, so converting it directly would be undefined behaviour. As a
// count it also exposes a loop or an allocation that trusts the stored number, since 1e12 steps
// would not finish.
const double kHuge = 1e12;
// Values that are not finite are treated like a missing key, while finite ones are pulled to the
// nearest limit. So a vip_lv of 1e308 loads as 5, but NaN and infinity load as the default 0.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Adds nothing to the base class but gives these cases a suite name of their own, so that each
// table can reuse the prefix "Cases". A full name reads
// Cases/DamagedCurrency.LoadsIntoAValidWallet/VipNegative.
class DamagedCurrency : public ::testing::TestWithParam<DamagedCase> {};
TEST_P(DamagedCurrency, LoadsIntoAValidWallet) { RunDamaged("currency", GetParam()); }

// The gift-code cases fix how the count and the entries work together. A huge count without any
// gc_id key creates no records, and a count stored as text reads as no count, so gc_id_1 is
// ignored although it is there.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCurrency,
    ::testing::Values(
        DamagedCase{"VipAboveTheTop", Section({{"vip_lv", 7.0}}),
                    [](Session& s) { EXPECT_EQ(s.game.currency.m_vip_lv, 5); }},
        DamagedCase{"VipNegative", Section({{"vip_lv", -3.0}}),
                    [](Session& s) { EXPECT_EQ(s.game.currency.m_vip_lv, 0); }},
        DamagedCase{"VipHuge", Section({{"vip_lv", 1e308}}),
                    [](Session& s) { EXPECT_EQ(s.game.currency.m_vip_lv, 5); }},
        DamagedCase{"VipNotANumber", Section({{"vip_lv", kNaN}, {"star", 1.0}}),
                    [](Session& s) { EXPECT_EQ(s.game.currency.m_vip_lv, 0); }},
        DamagedCase{"VipInfinite", Section({{"vip_lv", kInf}}),
                    [](Session& s) { EXPECT_EQ(s.game.currency.m_vip_lv, 0); }},
        DamagedCase{"VipAsText", Section({{"vip_lv", std::string("5")}}),
                    [](Session& s) { EXPECT_EQ(s.game.currency.m_vip_lv, 0); }},
        DamagedCase{"MissingKeysKeepTheDefaults", Section({{"crystal", 12.0}}),
                    [](Session& s) {
                      const Currency& w = s.game.currency;
                      EXPECT_EQ(w.m_crystal, 12);
                      EXPECT_EQ(w.m_cash, 0);
                      EXPECT_EQ(w.m_star, 0);
                      EXPECT_EQ(w.m_vip_lv, 0);
                      EXPECT_FALSE(w.IsRate());
                      EXPECT_TRUE(w.m_gift_code.empty());
                    }},
        DamagedCase{"WrongTypesAreIgnored",
                    Section({{"cash", std::string("lots")}, {"rate", 1.0}, {"star", true}, {"crystal", 3.0}}),
                    [](Session& s) {
                      // Types are not converted into each other: 1.0 is not true for rate, and
                      // true is not 1 for star. The valid crystal entry shows that a bad key does
                      // not stop the others from loading.
                      const Currency& w = s.game.currency;
                      EXPECT_EQ(w.m_cash, 0);
                      EXPECT_FALSE(w.IsRate());
                      EXPECT_EQ(w.m_star, 0);
                      EXPECT_EQ(w.m_crystal, 3);
                    }},
        DamagedCase{"HugeGiftCodeCountWithoutRecords", Section({{"gift_code_count", kHuge}}),
                    [](Session& s) { EXPECT_TRUE(s.game.currency.m_gift_code.empty()); }},
        DamagedCase{"GiftCodeWithNegativeCountAndNoTime",
                    Section({{"gift_code_count", 1.0}, {"gc_id_1", 20.0}, {"gc_count_1", -4.0}}),
                    [](Session& s) {
                      // The assertion guards the index on the next line. The count of -4 is raised
                      // to 0, which means the code has not been used yet.
                      ASSERT_EQ(s.game.currency.m_gift_code.size(), 1u);
                      EXPECT_EQ(s.game.currency.m_gift_code[0].count, 0);
                      // A record that never counted grants the code.
                      s.game.StartTestMode();
                      // Read after StartTestMode, so that anything this call does to the wallet is
                      // left out and the difference of 20 comes from the code alone.
                      const double crystals = s.game.currency.m_crystal;
                      s.game.OnGiftCode("crystal", 20.0);
                      EXPECT_EQ(s.game.currency.m_crystal, crystals + 20);
                    }},
        DamagedCase{"GiftCodeWithAnImpossibleTime",
                    Section({{"gift_code_count", 1.0},
                             {"gc_id_1", 20.0},
                             {"gc_count_1", 1.0},
                             {"gc_year_1", 1e12},
                             {"gc_mon_1", -40.0},
                             {"gc_sec_1", 1e308}}),
                    [](Session& s) {
                      // Not yet a week since a time in the future: refused, whatever the clock says.
                      s.game.StartTestMode();
                      const double crystals = s.game.currency.m_crystal;
                      s.game.OnGiftCode("crystal", 20.0);
                      EXPECT_EQ(s.game.currency.m_crystal, crystals);
                    }},
        DamagedCase{"GiftCodeCountAsText", Section({{"gift_code_count", std::string("2")}, {"gc_id_1", 20.0}}),
                    [](Session& s) { EXPECT_TRUE(s.game.currency.m_gift_code.empty()); }}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

// Builds a section with a single car entry, so that a case lists just the keys it damages. The 1
// in "c1" is the entry's place in the section, not a car number: the name decides which record is
// filled, so "camaro" in entry 1 goes to record 3. The count is set last and replaces one given by
// the caller, while a given name is kept.
SaveSection OneCar(std::initializer_list<std::pair<std::string, Value>> keys) {
  SaveSection section = Section(keys);
  section.SetNumber("count", 1);
  if (!section.Has("c1name")) section.SetText("c1name", "camaro");
  return section;
}

const CarRecord& Camaro(Session& s) { return *s.game.record_car.GetRecord(kCamaro); }

class DamagedRecordCar : public ::testing::TestWithParam<DamagedCase> {};
TEST_P(DamagedRecordCar, LoadsIntoValidCarRecords) { RunDamaged("record_car", GetParam()); }

// The two count cases differ on purpose: 1e12 is finite, so entry 1 is still read, but infinity
// reads as no count and the camaro stays locked. A selected car outside the catalogue is not
// pulled to the nearest one; index 99 falls back to car 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecordCar,
    ::testing::Values(
        DamagedCase{"UpgradeLevelsOutOfRange",
                    OneCar({{"c1nos", 0.0}, {"c1speed", 9.0}, {"c1accl", -2.0}, {"c1ctrl", 1e308}}),
                    [](Session& s) {
                      // Upgrade levels run from 1 to 5, so 0 and -2 rise to 1 while 9 and 1e308
                      // drop to 5.
                      EXPECT_EQ(Camaro(s).nos, 1);
                      EXPECT_EQ(Camaro(s).speed, 5);
                      EXPECT_EQ(Camaro(s).accl, 1);
                      EXPECT_EQ(Camaro(s).ctrl, 5);
                    }},
        DamagedCase{"ColourZero", OneCar({{"c1color", 0.0}}), [](Session& s) { EXPECT_EQ(Camaro(s).color, 1); }},
        DamagedCase{"ColourEleven", OneCar({{"c1color", 11.0}}),
                    [](Session& s) {
                      EXPECT_EQ(Camaro(s).color, 10);
                      // No counter for paint 10 is stored. It counts as unlocked because 11 was
                      // lowered to 10 and that made it the selected paint.
                      EXPECT_TRUE(s.game.record_car.IsColorUnlock(kCamaro, 10));
                    }},
        DamagedCase{"ColourListTooLong", OneCar({{"c1colorcount", 50.0}, {"c1clr1", 1.0}, {"c1clr40", 1.0}}),
                    [](Session& s) { EXPECT_LE(Camaro(s).colorunlock.size(), 10u); }},
        DamagedCase{"ColourListHuge", OneCar({{"c1colorcount", kHuge}}),
                    [](Session& s) { EXPECT_LE(Camaro(s).colorunlock.size(), 10u); }},
        DamagedCase{"ColourCounterNegative", OneCar({{"c1color", 2.0}, {"c1clr2", -7.0}, {"c1clr3", -1.0}}),
                    [](Session& s) {
                      EXPECT_TRUE(s.game.record_car.IsColorUnlock(kCamaro, 2));
                      EXPECT_FALSE(s.game.record_car.IsColorUnlock(kCamaro, 3));
                    }},
        DamagedCase{"LifeNegative", OneCar({{"c1unlock", true}, {"c1life", -5.0}}),
                    [](Session& s) {
                      EXPECT_EQ(Camaro(s).life, 0);
                      // Life is raised from -5 to 0 before the repair time is worked out, so the
                      // result is the 120 s of a car at life 0 and not something longer.
                      EXPECT_EQ(s.game.property_car.GetRepairTime(kCamaro), 120);
                    }},
        DamagedCase{"LifeNotANumber", OneCar({{"c1unlock", true}, {"c1life", kNaN}}),
                    [](Session& s) { EXPECT_EQ(Camaro(s).life, 800); }},
        DamagedCase{"RepairWithAnImpossibleStartTime",
                    OneCar({{"c1unlock", true},
                            {"c1life", 0.0},
                            {"c1fix", true},
                            {"c1year", -1e12},
                            {"c1mon", 0.0},
                            {"c1day", 99.0},
                            {"c1hour", -30.0}}),
                    [](Session& s) {
                      // Loading does not finish an overdue repair: the flag stays set and the time
                      // left stops at 0 instead of going negative. In the opposite case, a start
                      // far in the future, the time left is held to the whole repair of 120 s.
                      EXPECT_TRUE(Camaro(s).fix);
                      EXPECT_EQ(s.game.record_car.RepairTimeLeft(kCamaro), 0) << "started long ago";
                    }},
        DamagedCase{"RepairStartingInTheFuture",
                    OneCar({{"c1unlock", true}, {"c1life", 0.0}, {"c1fix", true}, {"c1year", 1e12}, {"c1mon", 99.0}}),
                    [](Session& s) { EXPECT_EQ(s.game.record_car.RepairTimeLeft(kCamaro), 120); }},
        DamagedCase{"SaleNegative", OneCar({{"c1sale", -3.0}}), [](Session& s) { EXPECT_EQ(Camaro(s).sale, 0); }},
        DamagedCase{"HugeCount", Section({{"count", kHuge}, {"c1name", std::string("camaro")}, {"c1unlock", true}}),
                    [](Session& s) { EXPECT_TRUE(Camaro(s).unlock); }},
        DamagedCase{"InfiniteCount", Section({{"count", kInf}, {"c1name", std::string("camaro")}, {"c1unlock", true}}),
                    [](Session& s) { EXPECT_FALSE(Camaro(s).unlock); }},
        DamagedCase{"SelectionOutsideTheCatalogue", Section({{"index", 99.0}, {"count", 0.0}}),
                    [](Session& s) { EXPECT_EQ(s.game.property_car.GetCurCarIndex(), 1); }},
        DamagedCase{"SelectionAsText", Section({{"index", std::string("3")}}),
                    [](Session& s) { EXPECT_EQ(s.game.property_car.GetCurCarIndex(), 1); }},
        DamagedCase{"OnlyTheNameKeepsTheDefaults", OneCar({}),
                    [](Session& s) {
                      const CarRecord& r = Camaro(s);
                      EXPECT_FALSE(r.unlock);
                      EXPECT_EQ(r.nos, 1);
                      EXPECT_EQ(r.life, 800);
                      EXPECT_EQ(r.color, 1);
                      // A record with no colour keys owns the first of the ten paints, which is
                      // also the selected one.
                      EXPECT_EQ(r.colorunlock, std::vector<int>({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
                    }},
        DamagedCase{"WrongTypesAreIgnored",
                    OneCar({{"c1unlock", 1.0}, {"c1nos", std::string("5")}, {"c1fix", std::string("yes")},
                            {"c1life", true}}),
                    [](Session& s) {
                      const CarRecord& r = Camaro(s);
                      EXPECT_FALSE(r.unlock);
                      EXPECT_EQ(r.nos, 1);
                      EXPECT_FALSE(r.fix);
                      EXPECT_EQ(r.life, 800);
                    }},
        DamagedCase{"NameOfTheWrongTypeIsSkipped",
                    Section({{"count", 2.0}, {"c1name", 3.0}, {"c2name", std::string("camaro")}, {"c2unlock", true}}),
                    [](Session& s) {
                      // The bad entry is logged and skipped, and reading goes on with entry 2, so
                      // one damaged name does not cost the player the cars behind it.
                      EXPECT_EQ(LogsWith(s, "load invalid car name"), 1);
                      EXPECT_TRUE(Camaro(s).unlock);
                    }},
        DamagedCase{"UnknownNameIsSkipped",
                    Section({{"count", 2.0},
                             {"c1name", std::string("delorean")},
                             {"c1unlock", true},
                             {"c2name", std::string("camaro")},
                             {"c2unlock", true}}),
                    [](Session& s) {
                      EXPECT_EQ(LogsWith(s, "GetRecordByName null:delorean"), 1);
                      // Exactly one owned car shows that the unlock flag stored with the unknown
                      // name was dropped with its entry and did not reach another car.
                      EXPECT_EQ(s.game.record_car.GetOwnerCarCount(), 1);
                    }}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

class DamagedRecordLevel : public ::testing::TestWithParam<DamagedCase> {};
TEST_P(DamagedRecordLevel, LoadsIntoValidLevelRecords) { RunDamaged("record_level", GetParam()); }

// Builds a section with one entry for type 1. In "t1l1" the second number is the entry's place,
// while the id key names the level; the default id of 2 makes the two differ, so mixing them up
// would fail. An id or win given by the caller is kept, but typecount and count1 are replaced.
SaveSection OneLevel(std::initializer_list<std::pair<std::string, Value>> keys) {
  SaveSection section = Section(keys);
  section.SetNumber("typecount", 5);
  section.SetNumber("count1", 1);
  if (!section.Has("t1l1id")) section.SetNumber("t1l1id", 2);
  if (!section.Has("t1l1win")) section.SetBool("t1l1win", true);
  return section;
}

// Matches the default id in OneLevel: entry 1 of type 1 is read into level 2.
const LevelRecord& Level12(Session& s) { return *s.game.record_level.GetRecord(1, 2); }

// City entries count from 1 and there are nine cities. With a citycount of 99, c9time still
// reaches "arizona", while the c10 keys have no city to go to.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecordLevel,
    ::testing::Values(DamagedCase{"StarsAboveThree", OneLevel({{"t1l1star", 4.0}}),
                                  [](Session& s) {
                                    EXPECT_EQ(Level12(s).star, 3);
                                    // The total for the type must be built from the corrected
                                    // record, so it is 3 and not the stored 4.
                                    EXPECT_EQ(s.game.record_level.GetTypeStar(1), 3);
                                  }},
                      DamagedCase{"StarsNegative", OneLevel({{"t1l1star", -2.0}}),
                                  [](Session& s) { EXPECT_EQ(Level12(s).star, 0); }},
                      DamagedCase{"HelmetSeven", OneLevel({{"t1l1helmet", 7.0}}),
                                  [](Session& s) {
                                    EXPECT_EQ(Level12(s).helmet, 1);
                                    EXPECT_EQ(s.game.record_level.GetTotalHelmet(), 1);
                                  }},
                      DamagedCase{"PlayNegative", OneLevel({{"t1l1play", -9.0}}),
                                  [](Session& s) { EXPECT_EQ(Level12(s).play, 0); }},
                      DamagedCase{
                          "CityCountAboveTheCities",
                          Section({{"citycount", 99.0},
                                   {"c9time", 50.0},
                                   {"c10time", 40.0},
                                   {"c10name", std::string("x")}}),
                          [](Session& s) { EXPECT_EQ(s.game.record_level.GetCityRecord("arizona")->time, 50); }},
                      DamagedCase{"CityCountHuge", Section({{"citycount", kHuge}}),
                                  [](Session& s) { EXPECT_EQ(s.game.record_level.m_cities.size(), 9u); }},
                      DamagedCase{"CityNamedOutOfOrderKeepsItsPlace",
                                  Section({{"citycount", 1.0}, {"c1name", std::string("tokyo")}, {"c1time", 40.0}}),
                                  [](Session&) {}},
                      DamagedCase{"CityLapNegative", Section({{"citycount", 1.0}, {"c1time", -40.0}}),
                                  [](Session& s) { EXPECT_EQ(s.game.record_level.GetCityRecord("london")->time, 0); }},
                      DamagedCase{
                          "HugeCounts",
                          Section({{"typecount", kHuge}, {"count1", kHuge}, {"t1l1win", true}, {"count9", kHuge}}),
                          [](Session& s) {
                            // No id is stored here, so the entry falls back to its own place and
                            // fills level 1. The huge counts cover many entries without keys, and
                            // none of those may count as finished.
                            EXPECT_TRUE(s.game.record_level.GetRecord(1, 1)->win);
                            EXPECT_EQ(s.game.record_level.LevelFinishCount(), 1);
                          }},
                      DamagedCase{"CountNotANumber", Section({{"typecount", 5.0}, {"count1", kNaN}, {"t1l1win", true}}),
                                  [](Session& s) { EXPECT_EQ(s.game.record_level.LevelFinishCount(), 0); }},
                      DamagedCase{"EntryIdOutOfRange", OneLevel({{"t1l1id", kHuge}}),
                                  [](Session& s) {
                                    EXPECT_EQ(LogsWith(s, "load invalid level record."), 1);
                                    // The entry also says win, so a finish count of 0 shows that
                                    // it was dropped whole and not moved to the nearest valid
                                    // level.
                                    EXPECT_EQ(s.game.record_level.LevelFinishCount(), 0);
                                  }},
                      DamagedCase{"EntryIdZero", OneLevel({{"t1l1id", 0.0}}),
                                  [](Session& s) { EXPECT_EQ(LogsWith(s, "load invalid level record."), 1); }},
                      DamagedCase{"MissingKeysKeepTheDefaults", Section({{"typecount", 5.0}, {"count1", 1.0}}),
                                  [](Session& s) {
                                    const LevelRecord& r = *s.game.record_level.GetRecord(1, 1);
                                    EXPECT_FALSE(r.win);
                                    EXPECT_EQ(r.star, 0);
                                    // Type 0 with level 1 is the selection when none is stored.
                                    // ExpectLevelsInRange then requires race data for it, so the
                                    // default must remain a real level.
                                    EXPECT_EQ(s.game.record_level.m_sel_type, 0);
                                    EXPECT_EQ(s.game.record_level.m_sel_level, 1);
                                  }},
                      DamagedCase{"WrongTypesAreIgnored",
                                  OneLevel({{"t1l1star", true},
                                            {"t1l1time", std::string("61")},
                                            {"unlock2", 1.0},
                                            {"sel_level", std::string("3")}}),
                                  [](Session& s) {
                                    EXPECT_EQ(Level12(s).star, 0);
                                    EXPECT_EQ(Level12(s).time, 0);
                                    EXPECT_FALSE(s.game.record_level.IsLevelUnlock(2, 2));
                                    EXPECT_EQ(s.game.record_level.m_sel_level, 1);
                                  }},
                      DamagedCase{"TypeCountAsTextLoadsOnlyTheTestDrives",
                                  Section({{"typecount", std::string("5")},
                                           {"count0", 1.0},
                                           {"t0l1win", true},
                                           {"count1", 1.0},
                                           {"t1l1win", true}}),
                                  [](Session& s) {
                                    // Text in typecount reads as no count, yet type 0 is still
                                    // loaded. Type 1 needs the count, so its win is ignored
                                    // although its keys are valid.
                                    EXPECT_TRUE(s.game.record_level.GetRecord(0, 1)->win);
                                    EXPECT_FALSE(s.game.record_level.GetRecord(1, 1)->win);
                                  }}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

class DamagedConfig : public ::testing::TestWithParam<DamagedCase> {};
TEST_P(DamagedConfig, LoadsIntoValidSettings) { RunDamaged("config", GetParam()); }

// Settings are stored as config_N: config_3 is the visual level, config_4 the effects volume and
// config_5 the music volume. A huge count must not read beyond the nine settings, so config_10 is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedConfig,
    ::testing::Values(
        DamagedCase{"WrongTypesAreIgnored",
                    Section({{"count", 9.0}, {"config_1", std::string("2")}, {"config_7", 1.0}, {"config_5", 0.4}}),
                    [](Session& s) {
                      EXPECT_EQ(s.game.config.GetNumber(Config::CAMERA_MODE), 0);
                      EXPECT_FALSE(s.game.config.GetBool(Config::VIBRATOR_ENABLE));
                      // The valid volume in the same section still reaches the bridge, so the
                      // wrongly typed entries cost just their own settings.
                      EXPECT_EQ(s.bridge.GetMusicGain(), 0.4);
                    }},
        DamagedCase{"HugeCountReadsOnlyTheNineSettings",
                    Section({{"count", kHuge}, {"config_3", 2.0}, {"config_10", 5.0}}),
                    [](Session& s) { EXPECT_EQ(s.bridge.GraphicsQuality(), 2); }},
        DamagedCase{"VolumesAndVisualLevelOutOfRange",
                    Section({{"config_3", 7.0}, {"config_4", -1.0}, {"config_5", 1e308}}),
                    [](Session& s) {
                      // Limits differ by setting: the visual level stops at 3, so 7 becomes 3,
                      // while volumes run from 0 to 1, so -1 becomes 0 and 1e308 becomes 1. They
                      // are read from the bridge because that is where a bad value would take
                      // effect.
                      EXPECT_EQ(s.bridge.GraphicsQuality(), 3);
                      EXPECT_EQ(s.bridge.GetEffectsGain(), 0);
                      EXPECT_EQ(s.bridge.GetMusicGain(), 1);
                    }}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace racecore::economy_test
