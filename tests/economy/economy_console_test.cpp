// The native layer's wallet, car and video commands, and the save that
// follows them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "economy/economy_support.h"

namespace racecore::economy_test {
namespace {

// The camaro is both the car bought by name through AddCar and the one repaired by video; its full
// life is 540.
constexpr int kCamaro = 3;
// The test wallet of StartTestMode.
constexpr double kTestCash = 9999999;
constexpr double kTestCrystals = 99999;

// One console command with the state before it and the effects after it. EconomyConsole runs the
// steps in a fixed order: arrange, command, log check, check, save count.
struct ConsoleCase {
  std::string name;
  // Runs after the test wallet is set up, so it can override parts of it; may be empty.
  std::function<void(Game&)> arrange;
  std::string command;
  // A number, a text or nothing, since the same command can arrive with its amount as either type.
  Value param;
  std::function<void(Session&)> check;
  // True if exactly one save must follow, false if none may.
  bool saves;
};

void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }

class EconomyConsole : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(EconomyConsole, ChangesTheStateAndSavesAsTheCommandSays) {
  const ConsoleCase& c = GetParam();
  auto s = StartedForSaving();
  if (c.arrange) c.arrange(s->game);
  // Counted after arrange, so just the saves made by the command itself enter the comparison.
  const int saves = Saves(*s);

  s->Console(c.command, c.param);

  // Holds for refused commands too, such as addcash, so the log shows what arrived even when
  // nothing changed.
  EXPECT_EQ(LogsWith(*s, c.command + " " + ValueText(c.param)), 1) << "every command is logged first";
  c.check(*s);
  EXPECT_EQ(Saves(*s), saves + (c.saves ? 1 : 0));
}

// Reads the stored save and not the running game, so a grant that stayed in memory is noticed. A
// missing key gives -1, which no case expects.
double StoredNumber(Session& s, const std::string& section, const std::string& key) {
  return s.Stored().at(section).GetNumber(key).value_or(-1);
}

// A damaged camaro waiting for its repair video, while a page waits for the
// generic video reward too.
void RepairAndRewardWaiting(Game& game) {
  game.record_car.BuyCar(kCamaro);
  // Must follow BuyCar, which sets life to full.
  game.record_car.GetRecord(kCamaro)->life = 0;
  // Without a page there is nobody to tell, but the repair itself still waits.
  game.record_car.VideoFix(kCamaro, nullptr);
  game.currency.m_bVideo = true;
  game.currency.RequestVideo();
}

// Asks for a video without setting m_bVideo: Video ok then pays no cash, while VideoCrystal still
// grants its crystal.
void VideoAsked(Game& game) { game.currency.RequestVideo(); }

// With m_bVideo set, a video watched to the end pays 500 cash and clears the flag.
void RewardVideoAsked(Game& game) {
  game.currency.m_bVideo = true;
  game.currency.RequestVideo();
}

// Whether a save follows depends on the command being accepted, not on a changed value. Video ok
// with nothing waiting and AddVip at the top level both save, while an amount that is no number, a
// cancelled video and a misspelt command don't.
INSTANTIATE_TEST_SUITE_P(
    Commands, EconomyConsole,
    ::testing::Values(
        ConsoleCase{"CrystalWithANumber", nullptr, "crystal", 50.0,
                    [](Session& s) {
                      // The live wallet and the stored one are checked apart, as a save made
                      // before the grant would hold the old amount. The amount 50.0 is logged
                      // without decimals.
                      EXPECT_EQ(s.game.currency.m_crystal, kTestCrystals + 50);
                      EXPECT_EQ(StoredNumber(s, "currency", "crystal"), kTestCrystals + 50);
                      EXPECT_EQ(LogsWith(s, "Add Crystal 50"), 1);
                    },
                    true},
        ConsoleCase{"CrystalWithText", nullptr, "crystal", std::string("50"),
                    [](Session& s) { EXPECT_EQ(s.game.currency.m_crystal, kTestCrystals + 50); }, true},
        ConsoleCase{"AddCrystalWithText", nullptr, "AddCrystal", std::string("50"),
                    [](Session& s) {
                      // The text must be read as a number and added to the crystals already there.
                      EXPECT_EQ(s.game.currency.m_crystal, kTestCrystals + 50);
                      EXPECT_EQ(StoredNumber(s, "currency", "crystal"), kTestCrystals + 50);
                    },
                    true},
        ConsoleCase{"GoldWithANumber", nullptr, "gold", 50.0,
                    [](Session& s) {
                      EXPECT_EQ(s.game.currency.m_cash, kTestCash + 50);
                      EXPECT_EQ(StoredNumber(s, "currency", "cash"), kTestCash + 50);
                      EXPECT_EQ(LogsWith(s, "Add Gold 50"), 1);
                    },
                    true},
        ConsoleCase{"AddCashWithText", nullptr, "AddCash", std::string("50"),
                    [](Session& s) {
                      EXPECT_EQ(s.game.currency.m_cash, kTestCash + 50);
                      EXPECT_EQ(StoredNumber(s, "currency", "cash"), kTestCash + 50);
                    },
                    true},
        ConsoleCase{"AddCashWithTextThatIsNoNumber", nullptr, "AddCash", std::string("lots"),
                    [](Session& s) { EXPECT_EQ(s.game.currency.m_cash, kTestCash); }, false},
        ConsoleCase{"VideoCrystal", VideoAsked, "VideoCrystal", Value{},
                    [](Session& s) {
                      EXPECT_EQ(s.game.currency.m_crystal, kTestCrystals + 1);
                      EXPECT_EQ(StoredNumber(s, "currency", "crystal"), kTestCrystals + 1);
                    },
                    true},
        ConsoleCase{"AddCar", nullptr, "AddCar", std::string("camaro"),
                    [](Session& s) {
                      EXPECT_TRUE(s.game.record_car.IsGetCar("camaro"));
                      EXPECT_EQ(s.game.record_car.GetRecord(kCamaro)->life, 540);
                      // The camaro is the sole record that differs from its initial state, so it
                      // is stored as the first entry, c1.
                      const SaveSection stored = s.Stored().at("record_car");
                      EXPECT_EQ(stored.GetText("c1name"), "camaro");
                      EXPECT_EQ(stored.GetBool("c1unlock"), true);
                    },
                    true},
        ConsoleCase{"AddVipBelowTheTopIsCapped", [](Game& g) { g.currency.m_vip_lv = 4; }, "AddVip", std::string("3"),
                    [](Session& s) {
                      // Level 4 plus 3 would be 7; the result is held at 5, and the capped value
                      // is what gets stored.
                      EXPECT_EQ(s.game.currency.m_vip_lv, 5);
                      EXPECT_EQ(StoredNumber(s, "currency", "vip_lv"), 5);
                    },
                    true},
        ConsoleCase{"AddVipAtTheTopStays", [](Game& g) { g.currency.m_vip_lv = 5; }, "AddVip", std::string("3"),
                    [](Session& s) { EXPECT_EQ(s.game.currency.m_vip_lv, 5); }, true},
        ConsoleCase{"AddVipFromNone", nullptr, "AddVip", std::string("2"),
                    [](Session& s) { EXPECT_EQ(s.game.currency.m_vip_lv, 2); }, true},
        ConsoleCase{"VideoOkRepairsTheCarBeforeTheReward", RepairAndRewardWaiting, "Video", std::string("ok"),
                    [](Session& s) {
                      // One video settles one thing, and a waiting repair comes before a waiting
                      // reward. The car is repaired, the cash stays the same and m_bVideo stays
                      // set for another video.
                      EXPECT_EQ(s.game.record_car.GetRecord(kCamaro)->life, 540);
                      EXPECT_EQ(s.game.record_car.m_fix_by_video, 0);
                      EXPECT_TRUE(s.game.currency.m_bVideo) << "the reward still waits";
                      EXPECT_EQ(s.game.currency.m_cash, kTestCash);
                      EXPECT_EQ(StoredNumber(s, "record_car", "c1life"), 540);
                      EXPECT_EQ(LogsWith(s, "video ok"), 1);
                    },
                    true},
        ConsoleCase{"VideoOkPaysAWaitingReward", RewardVideoAsked, "Video", std::string("ok"),
                    [](Session& s) {
                      EXPECT_EQ(s.game.currency.m_cash, kTestCash + 500);
                      // Cleared with the payment, so the same reward isn't still waiting when the
                      // next video ends.
                      EXPECT_FALSE(s.game.currency.m_bVideo);
                      EXPECT_EQ(StoredNumber(s, "currency", "cash"), kTestCash + 500);
                    },
                    true},
        ConsoleCase{"VideoOkWithNothingWaitingStillSaves", VideoAsked, "Video", std::string("ok"),
                    [](Session& s) { EXPECT_EQ(s.game.currency.m_cash, kTestCash); }, true},
        ConsoleCase{"VideoCancelDropsTheRepair", RepairAndRewardWaiting, "Video", std::string("cancel"),
                    [](Session& s) {
                      // Cancelling forgets the car that waited but leaves it damaged. The generic
                      // reward isn't touched and goes on waiting.
                      EXPECT_EQ(s.game.record_car.GetRecord(kCamaro)->life, 0);
                      EXPECT_EQ(s.game.record_car.m_fix_by_video, 0);
                      EXPECT_TRUE(s.game.currency.m_bVideo);
                      EXPECT_EQ(LogsWith(s, "video ok"), 0);
                    },
                    false},
        ConsoleCase{"VideoCancelLeavesAWaitingRewardUnpaid", RewardVideoAsked, "Video", std::string("cancel"),
                    [](Session& s) {
                      EXPECT_EQ(s.game.currency.m_cash, kTestCash);
                      // The flag survives a cancelled video, so the reward can still be earned by
                      // a later one.
                      EXPECT_TRUE(s.game.currency.m_bVideo);
                    },
                    false},
        ConsoleCase{"CommandNamesAreCaseSensitive", nullptr, "addcash", std::string("50"),
                    [](Session& s) { EXPECT_EQ(s.game.currency.m_cash, kTestCash); }, false}),
    [](const ::testing::TestParamInfo<ConsoleCase>& info) { return info.param.name; });

// Follows the state left by the repair case one video further. The first ok repairs the camaro,
// the second finds no car waiting and pays the 500 cash; each one saves, which makes two.
TEST(EconomyConsoleVideo, TheRewardThatWaitedBehindARepairIsPaidByTheNextVideo) {
  auto s = StartedForSaving();
  RepairAndRewardWaiting(s->game);
  s->Console("Video", std::string("ok"));
  // Asks for the second video; m_bVideo is still set from RepairAndRewardWaiting and isn't set
  // again here.
  s->game.currency.RequestVideo();
  s->Console("Video", std::string("ok"));
  EXPECT_EQ(s->game.record_car.GetRecord(kCamaro)->life, 540);
  EXPECT_EQ(s->game.currency.m_cash, kTestCash + 500);
  EXPECT_FALSE(s->game.currency.m_bVideo);
  EXPECT_EQ(Saves(*s), 2);
}

// Started leaves saving closed, unlike StartedForSaving. Commands still change the running game,
// but no save is counted and the store stays empty until StartTestMode has opened the gate and a
// later command saves.
TEST(EconomyConsoleSaveGate, AGrantBeforeTheGateOpensIsStoredOnlyByTheFirstSaveAfterIt) {
  auto s = Started();
  s->Console("AddCar", std::string("camaro"));
  s->Console("AddVip", std::string("2"));
  EXPECT_EQ(Saves(*s), 0);
  EXPECT_TRUE(s->Stored().empty());
  EXPECT_TRUE(s->game.record_car.IsGetCar("camaro"));

  s->game.StartTestMode();
  EXPECT_TRUE(s->Stored().empty()) << "opening the gate saves nothing by itself";

  s->game.currency.RequestVideo();
  // Any saving command would do here: the save writes the whole state and not just the crystal
  // granted now.
  s->Console("VideoCrystal");
  EXPECT_EQ(Saves(*s), 1);
  // The car and the VIP level were granted before the gate opened. Finding them here also shows
  // that StartTestMode, which fills the wallet, leaves both in place.
  EXPECT_EQ(s->Stored().at("record_car").GetText("c1name"), "camaro");
  EXPECT_EQ(s->Stored().at("currency").GetNumber("vip_lv"), 2);
}

}  // namespace
}  // namespace racecore::economy_test
