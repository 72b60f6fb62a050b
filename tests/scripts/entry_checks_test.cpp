// What the host hands over is checked where it enters: frame times, random
// draws and the channel set up a second time.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "scripts/test_support.h"

namespace racecore::scripts_test {
namespace {

// Passes a NaN, a negative and an infinite frame time into GlobalUpdate. Each must cost one log
// call and nothing else: the frame is dropped before it can reach a timer, where a single NaN
// would spoil every later sum.
TEST(EntryChecks, AFrameTimeThatIsNoTimeIsSkippedWithOneLine) {
  Session s(OnChannel("android_lumorix"));
  s.Boot();
  for (const double bad : {std::numeric_limits<double>::quiet_NaN(), -0.5, std::numeric_limits<double>::infinity()}) {
    const std::size_t mark = s.journal.Calls().size();
    s.game.GlobalUpdate(bad);
    const std::vector<HostCall> calls = CallsSince(s, mark);
    ASSERT_EQ(calls.size(), 1u) << bad;
    EXPECT_EQ(calls.front().kind, "log");
  }
  // The repeat schedule is untouched: the first repeat still comes after 2 s.
  EXPECT_EQ(s.game.g_request_limttime, 2);
}

TEST(EntryChecks, DrawsOutsideTheUnitIntervalNeverPickOutsideAList) {
  Session s;
  s.Boot();
  const std::vector<int> list{10, 20, 30};
  s.engine.ScriptDraws({1.5, -0.25, std::numeric_limits<double>::quiet_NaN(), 7.0, 1.0, -3.0});
  const std::vector<int> order = s.game.util.CreateRandOrderTable(list);
  EXPECT_EQ(order.size(), 3u);
  s.engine.ScriptDraws({1.0});
  // A draw of 1.0 gives the last member and -1.0 the first, so a bad draw ends at the nearer end
  // of the list.
  EXPECT_EQ(s.game.util.GetRandomMember(list), 30);
  s.engine.ScriptDraws({-1.0});
  EXPECT_EQ(s.game.util.GetRandomMember(list), 10);
}

TEST(EntryChecks, ASecondChannelSetUpStartsFromTheFirstMenuTrack) {
  Session s(OnChannel("android_lumorix"));
  s.Boot();
  // Shows that the first set-up did change the track; otherwise the comparison after the second
  // would prove nothing.
  ASSERT_EQ(s.game.ui_sound.music_main_page, "audio/main_ck.ogg");
  s.game.channel.InitChannel("ios");
  EXPECT_EQ(s.game.ui_sound.music_main_page, "audio/high-speed.ogg");
}

TEST(EntryChecks, ALoadedCameraModeIsZeroOrOne) {
  Session s;
  s.Boot();
  // 5 and -2 end at the nearer bound, and 0.4 becomes 0, so no fraction survives loading.
  for (const auto& [stored, loaded] : std::vector<std::pair<double, double>>{{5, 1}, {-2, 0}, {0.4, 0}, {1, 1}}) {
    SaveSection section;
    section.SetNumber("count", 1);
    // The entry that CAMERA_MODE reads back; count matches this single value.
    section.SetNumber("config_1", stored);
    s.game.config.Load(section);
    EXPECT_EQ(s.game.config.GetNumber(Config::CAMERA_MODE), loaded) << stored;
  }
}

}  // namespace
}  // namespace racecore::scripts_test
