// The store-channel flags: what each named channel turns on and off, and
// that every InitChannel starts again from the defaults.

#include "scripts/channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "scripts/test_support.h"

namespace racecore::scripts_test {
namespace {

// Checks the flags a session ends up with for a given channel name, against a complete expected
// set. Each table row holds a name and a function that edits a set already filled with the
// defaults, so a row lists just its differences. The same rows go through start-up, through the
// IsChannel lookup and through a second InitChannel on a session already changed. A row with a
// null function expects plain defaults and also that IsChannel refuses the name. Two separate
// tests at the end cover the menu music and the numbered video buttons.
struct ChannelCase {
  std::string name;
  // What the channel changes from the defaults, besides m_channel.
  std::function<void(ChannelFlags&)> change;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the row in a failure.
// The quotes keep the empty name visible.
void PrintTo(const ChannelCase& c, std::ostream* os) { *os << "channel \"" << c.name << "\""; }

// The defaults, written out rather than taken from the type.
ChannelFlags Defaults(const std::string& name) {
  // A flag that is not assigned below keeps whatever the type gives it, so a new field needs its
  // own line here to be checked independently.
  ChannelFlags f;
  f.m_channel = name;
  f.m_bLumorixLogo = true;
  f.m_bExitButton = true;
  f.m_bExitPage = true;
  f.m_bLumorixPush = true;
  f.m_bMoreGame = false;
  f.m_bRate = true;
  f.m_bRateGift = true;
  f.m_bLeaderboard = false;
  f.m_bLumorixRank = false;
  f.m_bPromotionButton = true;
  f.m_bAppStore = false;
  f.m_bGooglePlus = false;
  f.m_bGameCircle = false;
  f.m_bSnsFbTw = false;
  f.m_bVideo = false;
  f.m_bVideoCrystal = false;
  f.m_bVideoBtnShow = {false, false, false, false};
  f.m_bShare = false;
  f.m_bMultiPlayer = true;
  f.m_bNoticeClick = false;
  f.m_bIapChina = false;
  f.m_bAiyouxi = false;
  // The two levels are numbers, not switches: both start at 1, and the rows that change one set it
  // to 2.
  f.m_priceLevel = 1;
  f.m_carprice_Level = 1;
  f.m_bXiaomi = false;
  f.m_bRename = false;
  f.m_bKenya = false;
  f.m_bTencent = false;
  f.m_bdian = false;
  return f;
}

// The defaults must come first, since the row's function overwrites them. For "android_lumorix",
// m_priceLevel starts at 1 and becomes 2, while m_carprice_Level stays 1. The test for an empty
// function matters because calling an empty std::function throws.
ChannelFlags Expected(const ChannelCase& c) {
  ChannelFlags f = Defaults(c.name);
  if (c.change) c.change(f);
  return f;
}

// The Google Play store and its lite build carry the same flags.
void GooglePlay(ChannelFlags& f) {
  // m_channel is left alone here, so the expected sets of the two rows that share this function
  // differ in the channel name and nothing else.
  f.m_bLumorixLogo = false;
  f.m_bExitPage = false;
  f.m_bLumorixPush = false;
  f.m_bRateGift = false;
  f.m_bLeaderboard = true;
  f.m_bPromotionButton = false;
  f.m_bGooglePlus = true;
  f.m_bSnsFbTw = true;
  f.m_bVideo = true;
  f.m_carprice_Level = 2;
}

class ChannelTable : public ::testing::TestWithParam<ChannelCase> {};

// The channel is chosen when the session is built, and the flags are read after Boot has run.
// Every field is compared, so a flag the channel should have left alone fails as well as one it
// should have changed.
TEST_P(ChannelTable, StartUpSetsTheChannelsFlags) {
  const ChannelCase& c = GetParam();
  Session s(OnChannel(c.name));
  s.Boot();
  ExpectFlags(s.game.channel, Expected(c));
  const std::vector<std::string> lines = s.LogLines();
  // Whole lines are compared, so "InitChannel: ios_tazel" does not count for "ios". Exactly one
  // match means that start-up initialises the channel once, not twice.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "InitChannel: " + c.name), 1);
}

// The names the program's --channel takes: exactly those the table has rows for.
TEST_P(ChannelTable, IsAChannelOfTheTableOnlyWhenTheTableNamesIt) {
  // A std::function compares unequal to nullptr when it holds a callable. "ios" must therefore be
  // accepted, while "IOS", "android_other" and the empty name must be refused, which makes the
  // lookup case-sensitive.
  EXPECT_EQ(IsChannel(GetParam().name), GetParam().change != nullptr);
}

// The starting channel is never the one under test, so leftovers show. Coming from "ios",
// m_bAppStore is true, and "wp8" expects it false again. The "ios" row starts from
// "android_quandor" instead, whose m_bKenya and m_bNoticeClick must be cleared.
TEST_P(ChannelTable, InitChannelStartsAgainFromTheDefaults) {
  const ChannelCase& c = GetParam();
  // Start from a channel that differs in many flags, and flags that console
  // commands changed for the run.
  Session s(OnChannel(c.name == "ios" ? "android_quandor" : "ios"));
  s.Boot();
  s.Console("Xiaomi");
  s.Console("guangdian");
  s.Console("EnableVideoBtn", std::string("3"));
  s.Console("IspChannel", std::string("ChinaTelecom"));

  // Called directly on the running session, without another Boot, so InitChannel alone has to undo
  // both the first channel and the console commands.
  s.game.channel.InitChannel(c.name);
  ExpectFlags(s.game.channel, Expected(c));
}

// Each row runs through all three tests of ChannelTable, so a new channel needs one row here and
// no new test.
INSTANTIATE_TEST_SUITE_P(Channels, ChannelTable,
                         ::testing::Values(ChannelCase{"ios",
                                                       [](ChannelFlags& f) {
                                                         // This is the one row that turns m_bExitButton off
                                                         // and m_bAppStore on. "ios_tazel" keeps the defaults
                                                         // for both, so the two names cannot share a
                                                         // function.
                                                         f.m_bExitButton = false;
                                                         f.m_bExitPage = false;
                                                         f.m_bMoreGame = true;
                                                         f.m_bRateGift = false;
                                                         f.m_bLumorixRank = true;
                                                         f.m_bPromotionButton = false;
                                                         f.m_bAppStore = true;
                                                         f.m_bSnsFbTw = true;
                                                         f.m_bVideo = true;
                                                         f.m_carprice_Level = 2;
                                                       }},
                                           ChannelCase{"wp8",
                                                       [](ChannelFlags& f) {
                                                         f.m_bMoreGame = true;
                                                         f.m_bRateGift = false;
                                                         f.m_bLeaderboard = true;
                                                         f.m_bLumorixRank = true;
                                                         f.m_bVideo = true;
                                                         f.m_carprice_Level = 2;
                                                       }},
                                           ChannelCase{"googleplay", GooglePlay},
                                           ChannelCase{"android_gp_lite", GooglePlay},
                                           ChannelCase{"ios_tazel",
                                                       [](ChannelFlags& f) {
                                                         f.m_bExitPage = false;
                                                         f.m_bLumorixPush = false;
                                                         f.m_bRateGift = false;
                                                         f.m_bLeaderboard = true;
                                                         f.m_bLumorixRank = true;
                                                         f.m_bPromotionButton = false;
                                                         f.m_bSnsFbTw = true;
                                                         f.m_bVideo = true;
                                                         f.m_carprice_Level = 2;
                                                       }},
                                           ChannelCase{"amazon",
                                                       [](ChannelFlags& f) {
                                                         f.m_bLumorixLogo = false;
                                                         f.m_bExitPage = false;
                                                         f.m_bLumorixPush = false;
                                                         f.m_bLeaderboard = true;
                                                         f.m_bGameCircle = true;
                                                         f.m_bSnsFbTw = true;
                                                         f.m_bVideo = true;
                                                         // No other row turns m_bMultiPlayer off. Unlike the
                                                         // Google Play rows, this one also keeps m_bRateGift
                                                         // on and m_carprice_Level at 1.
                                                         f.m_bMultiPlayer = false;
                                                       }},
                                           ChannelCase{"android_lumorix",
                                                       [](ChannelFlags& f) {
                                                         f.m_bLumorixPush = false;
                                                         f.m_bRate = false;
                                                         f.m_bLeaderboard = true;
                                                         f.m_bLumorixRank = true;
                                                         f.m_bIapChina = true;
                                                         // The single row that raises m_priceLevel; the car
                                                         // price level stays at its default.
                                                         f.m_priceLevel = 2;
                                                       }},
                                           ChannelCase{"android_quandor",
                                                       [](ChannelFlags& f) {
                                                         f.m_bLumorixPush = false;
                                                         f.m_bRate = false;
                                                         f.m_bLeaderboard = true;
                                                         f.m_bLumorixRank = true;
                                                         f.m_bNoticeClick = true;
                                                         f.m_bKenya = true;
                                                       }},
                                           // Names no row gives: every default.
                                           ChannelCase{"android_other", nullptr}, ChannelCase{"", nullptr},
                                           ChannelCase{"IOS", nullptr}),
                         [](const auto& info) {
                           // GoogleTest needs a non-empty, unique suffix of letters, digits and
                           // underscores. The listed names already fit, so only the empty one is
                           // replaced.
                           std::string name = info.param.name.empty() ? "empty" : info.param.name;
                           return name;
                         });

// Both channel names begin with "android_", so the pair shows that the track depends on the exact
// channel and not on the prefix.
TEST(ChannelMusic, OnlyTheChineseStoreBuildSwitchesTheMenuTrack) {
  Session lumorix(OnChannel("android_lumorix"));
  lumorix.Boot();
  EXPECT_EQ(lumorix.game.ui_sound.music_main_page, "audio/main_ck.ogg");

  Session other(OnChannel("android_quandor"));
  other.Boot();
  EXPECT_EQ(other.game.ui_sound.music_main_page, "audio/high-speed.ogg");
}

// Button numbers start at 1, and a number outside 1 to 4 is refused with false rather than moved
// into range. The refused calls come first, so the later check of entry 1 also shows that 0 did
// not spill into it.
TEST(ChannelVideoButtons, EntriesOneToFour) {
  Session s;
  s.Boot();
  Channel& channel = s.game.channel;
  EXPECT_FALSE(channel.EnableVideoBtn(0));
  EXPECT_FALSE(channel.EnableVideoBtn(5));
  EXPECT_TRUE(channel.EnableVideoBtn(4));
  EXPECT_TRUE(channel.VideoBtnShow(4));
  EXPECT_FALSE(channel.VideoBtnShow(1));
  EXPECT_FALSE(channel.VideoBtnShow(0));
  EXPECT_FALSE(channel.VideoBtnShow(5));
}

}  // namespace
}  // namespace racecore::scripts_test
