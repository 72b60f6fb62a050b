// The loading page: what it tells of the coming race in each kind of race,
// the load one frame after it is shown, the start by a tap or a key (offline)
// or the room's "RaceStart" (online), its closing half a second later, and a
// lost connection while it waits.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screens/race_hud_support.h"
#include "scripts/system_event.h"

namespace racecore::race_test {
namespace {

// Thirty of these steps make half a second, which the closing test below relies on.
constexpr double kFrame = 1.0 / 60;

// The fixture opens nothing itself. A test first sets the tutorial and picks a level, then calls
// Open, because the page reads both when it is shown.
class LoadingTest : public RaceTest {
 protected:
  Loading& Page() { return *PageScript<Loading>(s, "start_page"); }
  headless::HeadlessWidget& Control(std::string_view name) { return *s.GetControl("start_page", name); }
  void Open() { s.game.ui.OpenWindow("start_page"); }
  // A tap on the page away from any control.
  void Tap() { s.ui.TapAt(0, {0, 0}); }
  // The level's event graph starts with the race, so the tests take it as the sign that a start
  // was accepted.
  bool LevelGraphRuns() { return s.world.IsGraphRunning("eventgraph/level.xml"); }
  // Frames until the page reports the level loaded.
  void RunUntilLoaded() {
    // Waits for the world and for the page to drop its own loading flag, since the page reacts to
    // taps only after it has noticed the load. The limit is 600 frames, or 10 s. A failure here
    // leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(s.RunUntil([&] { return s.world.IsLoaded() && !Page().m_bStartLoad; }, 600, kFrame));
  }
};

TEST_F(LoadingTest, ACareerRaceLoadsOnTheSecondFrameStartsOnceOnATapAndClosesHalfASecondLater) {
  TutorialDone(true);
  info().SelectLevel(1, 1);
  Open();
  EXPECT_FALSE(Control("click_start").IsShown());
  std::size_t mark = Mark();
  s.Frame(kFrame);
  EXPECT_TRUE(NamesSince(s, mark, "load level").empty()) << "the first frame only moves the clock";
  s.Frame(kFrame);
  // The load is held back until the second frame, and it must be asked for exactly once.
  EXPECT_EQ(NamesSince(s, mark, "load level").size(), 1u);

  Tap();
  EXPECT_FALSE(LevelGraphRuns()) << "a tap while loading does nothing";
  RunUntilLoaded();
  EXPECT_TRUE(Control("click_start").IsShown());
  EXPECT_TRUE(Page().m_bLoadingOver);

  // A new mark after loading, so the count below covers only the start. Two taps and an Enter key
  // together may play the start sound once.
  mark = Mark();
  Tap();
  EXPECT_TRUE(LevelGraphRuns());
  Tap();
  s.ui.Key(13);
  EXPECT_EQ(CountSince(s, mark, "sound", s.game.ui_sound.ui_button_start), 1u) << "later taps do nothing";

  // The page closes in the first frame after more than half a second.
  s.RunFrames(30, kFrame);
  EXPECT_TRUE(s.IsOpen("start_page"));
  s.RunFrames(1, kFrame);
  EXPECT_FALSE(s.IsOpen("start_page"));
  // Another second of frames gives the level graph time to put the six cars on the track.
  s.RunFrames(60, kFrame);
  EXPECT_EQ(LevelOf(s)->m_carList.size(), 6u);
}

TEST_F(LoadingTest, AKeyStartsTheRaceOnceLoadedAndNotBefore) {
  TutorialDone(true);
  info().SelectLevel(1, 2);
  Open();
  // Two frames are enough to begin the load, as the test above shows, so the first key falls in
  // the middle of loading and must be ignored, not remembered.
  s.RunFrames(2, kFrame);
  s.ui.Key(27);
  EXPECT_FALSE(LevelGraphRuns());
  RunUntilLoaded();
  s.ui.Key(27);
  EXPECT_TRUE(LevelGraphRuns());
}

// What the page shows by mode, tutorial and kind of race.
struct ShowCase {
  const char* label;
  int mode;
  bool tutorialDone;
  bool online;
  bool event;
  // Empty stands for the mode's own introduction; only the tutorial race names a text of its own.
  std::string_view desc;
  bool classShown;
  bool goalsShown;
  bool tipTouched;
};

class LoadingShows : public LoadingTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(LoadingShows, TheModeClassGoalsAndTip) {
  const ShowCase& c = GetParam();
  TutorialDone(c.tutorialDone);
  info().SelectLevel(1, 1);
  // The mode is held both in the level's row and in the race info. Both are set so that the page
  // sees the same mode wherever it reads it.
  info().m_levelData->m_Mode = c.mode;
  info().m_Mode = c.mode;
  info().m_bOnline = c.online;
  info().m_bEventGame = c.event;
  // A marker text written before the page opens. If it is still there afterwards, the page did not
  // set the tip line.
  Control("tip_label").ShowKey("before");
  Open();
  const ModeKeys* keys = ModeInfo(c.mode);
  EXPECT_EQ(Control("st_level_type").Key(), keys->title);
  EXPECT_EQ(Control("st_level_desc").Key(), c.desc.empty() ? keys->intro : c.desc);
  EXPECT_EQ(Control("st_level_class").IsShown(), c.classShown);
  if (c.classShown) {
    EXPECT_EQ(Control("st_level_class").Key(), "event_level_amateur");
  }
  EXPECT_EQ(Control("pane_loading").IsShown(), c.goalsShown);
  EXPECT_EQ(Control("tip_label").Key() != "before", c.tipTouched);
  EXPECT_FALSE(Control("click_start").IsShown());
}

// A LAN or event race hides the class and the goals and leaves the tip alone, with or without the
// tutorial. An offline career race before the tutorial keeps its class but shows neither goals nor
// a tip.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LoadingShows,
    ::testing::Values(ShowCase{"career", MODE_NORMAL, true, false, false, "", true, true, true},
                      ShowCase{"career_timing", MODE_TIMING, true, false, false, "", true, true, true},
                      ShowCase{"tutorial_race", MODE_NORMAL, false, false, false, "event_introduce_tutorial", true,
                               false, false},
                      ShowCase{"lan", MODE_NORMAL, true, true, false, "", false, false, false},
                      ShowCase{"lan_before_tutorial", MODE_PK, false, true, false, "", false, false, false},
                      ShowCase{"event", MODE_NORMAL, true, false, true, "", false, false, false},
                      ShowCase{"event_before_tutorial", MODE_TAOTAI, false, false, true, "", false, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LoadingTest, TheTipLineIsHiddenBeforeTheTutorialAndKeptOnSimplifiedBuilds) {
  TutorialDone(false);
  info().SelectLevel(1, 1);
  Open();
  EXPECT_FALSE(Control("tip_label").IsShown());
  s.game.ui.Close("start_page");

  TutorialDone(true);
  s.game.channel.m_bdian = true;
  // Put in after the first opening so that it is the text the second one finds. On this build the
  // page must leave it in place while the goals still show.
  Control("tip_label").ShowKey("before");
  Open();
  EXPECT_EQ(Control("tip_label").Key(), "before");
  EXPECT_TRUE(Control("pane_loading").IsShown());
}

// The star goal rows by mode: value and unit of rows 1 to 3.
struct GoalCase {
  const char* label;
  int mode;
  std::vector<std::string> values;
  std::vector<std::string> units;
  // Tells the test which to compare, the control's text key or its plain text. In the ranking
  // modes the value is a key and the place number stands in the unit column.
  bool valueIsKey;
};

class LoadingGoals : public LoadingTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(LoadingGoals, RowByRow) {
  const GoalCase& c = GetParam();
  TutorialDone(true);
  info().SelectLevel(1, 1);
  LevelRow& row = *info().m_levelData;
  row.m_Mode = c.mode;
  info().m_Mode = c.mode;
  // Times are shown as minutes and seconds with the fraction cut off: 120 gives 2:00, 135.5 gives
  // 2:15, and 59 keeps its leading zero minute as 0:59.
  row.m_timing1 = 120;
  row.m_timing2 = 135.5;
  row.m_timing3 = 59;
  row.m_dist1 = 300;
  row.m_dist2 = 150;
  // A goal of zero is a real one and must read 0 rather than leave the row blank.
  row.m_dist3 = 0;
  Open();
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    // The controls are numbered from 1, the expected lists from 0.
    const auto k = static_cast<std::size_t>(i - 1);
    headless::HeadlessWidget& value = Control("st_name" + std::to_string(i));
    EXPECT_EQ(c.valueIsKey ? value.Key() : value.PlainText(), c.values[k]);
    EXPECT_EQ(Control("st_unit" + std::to_string(i)).PlainText(), c.units[k]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LoadingGoals,
    ::testing::Values(
        GoalCase{"normal", MODE_NORMAL, {"worldrank_rank", "worldrank_rank", "worldrank_rank"}, {"1", "2", "3"}, true},
        GoalCase{"taotai", MODE_TAOTAI, {"worldrank_rank", "worldrank_rank", "worldrank_rank"}, {"1", "2", "3"}, true},
        GoalCase{
            "specific", MODE_SPECIFIC, {"worldrank_rank", "worldrank_rank", "worldrank_rank"}, {"1", "2", "3"}, true},
        GoalCase{"timing", MODE_TIMING, {"2:00", "2:15", "0:59"}, {"", "", ""}, false},
        GoalCase{"pk", MODE_PK, {"300", "150", "0"}, {"m", "m", "m"}, false},
        GoalCase{"test", MODE_TEST, {"300", "150", "0"}, {"m", "m", "m"}, false}),
    [](const auto& info) { return std::string(info.param.label); });

struct BonusCase {
  const char* label;
  std::string_view goal;
  int count;
  bool shown;
  std::optional<std::string> unit;  // nothing: the unit label is hidden
};

class LoadingBonus : public LoadingTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(LoadingBonus, GoalCountAndUnit) {
  const BonusCase& c = GetParam();
  TutorialDone(true);
  info().SelectLevel(1, 1);
  info().m_levelData->m_star4 = c.goal;
  info().m_levelData->m_star4_count = c.count;
  // Star 5 is emptied in every case, so its hidden row also shows that the two bonus rows are
  // decided separately.
  info().m_levelData->m_star5 = "";
  Open();
  EXPECT_EQ(Control("start_star4_label").IsShown(), c.shown);
  EXPECT_FALSE(Control("start_star5_label").IsShown());
  // With no goal the row is hidden, and what its labels hold does not matter.
  if (!c.shown) return;
  EXPECT_EQ(Control("dt_star4_label_title").Key(), c.goal);
  EXPECT_EQ(Control("dt_star4_label_count").PlainText(), std::to_string(c.count));
  EXPECT_EQ(Control("dt_star4_label_count_").IsShown(), c.unit.has_value());
  if (c.unit) {
    EXPECT_EQ(Control("dt_star4_label_count_").PlainText(), *c.unit);
  }
}

// The unit follows the goal: seconds for the flying time, metres for the drift distance. A goal
// that is counted, such as perfect rounds, has its unit label hidden.
INSTANTIATE_TEST_SUITE_P(Goals, LoadingBonus,
                         ::testing::Values(BonusCase{"none", "", 1, false, std::nullopt},
                                           BonusCase{"fly_time", "AR_FLY_TIME", 3, true, "s"},
                                           BonusCase{"a_dist", "AR_DRIFT_DIST", 200, true, "m"},
                                           BonusCase{"perfect_round", "AR_PERFECT_ROUND", 2, true, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.label); });

struct HintCase {
  const char* label;
  int index;
  double stars;
  std::optional<std::string> hint;  // nothing: one of the tips
};

class LoadingHints : public LoadingTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(LoadingHints, OnTheStoreBuildTheFirstClassShowsUnlockHints) {
  const HintCase& c = GetParam();
  TutorialDone(true);
  s.game.channel.m_bXiaomi = true;
  info().SelectLevel(1, c.index);
  // GetRecord can give null, and then the stars are simply not set. A case that depends on its
  // star count needs a level that has a record.
  if (LevelRecord* record = s.game.record_level.GetRecord(1, c.index)) record->star = c.stars;
  Open();
  const std::string shown = Control("tip_label").Key();
  EXPECT_TRUE(Control("tip_label").IsShown());
  if (c.hint) {
    EXPECT_EQ(shown, *c.hint);
  } else {
    // The tip is picked from a list, so the test can only ask that the one shown belongs to it.
    EXPECT_NE(std::find(tips.begin(), tips.end(), shown), tips.end()) << shown;
  }
}

// Level 3 gives the hint with two stars and an ordinary tip with three, so the hint ends once the
// level has all three. Level 4 has no hint at all.
INSTANTIATE_TEST_SUITE_P(
    Levels, LoadingHints,
    ::testing::Values(HintCase{"l1", 1, 0, "unlockinfo_ranklist"}, HintCase{"l2", 2, 2, "unlockinfo_paint"},
                      HintCase{"l3_two_stars", 3, 2, "unlockinfo_lan"}, HintCase{"l3_three_stars", 3, 3, std::nullopt},
                      HintCase{"l7", 7, 1, "unlockinfo_upgrade"}, HintCase{"l4", 4, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LoadingTest, EveryTipComesUpAndNothingElse) {
  TutorialDone(true);
  info().SelectLevel(1, 1);
  std::vector<std::string> seen;
  // The choice varies between openings, so the page is opened 200 times to make missing any tip
  // very unlikely. Opening it again without a close still runs the activation.
  for (int i = 0; i < 200; ++i) {
    Open();
    seen.push_back(Control("tip_label").Key());
  }
  // The two loops check both directions: nothing outside the list is shown, and no entry of the
  // list is left out.
  for (const std::string& tip : seen) EXPECT_NE(std::find(tips.begin(), tips.end(), tip), tips.end()) << tip;
  for (std::string_view tip : tips) EXPECT_NE(std::find(seen.begin(), seen.end(), tip), seen.end()) << tip;
}

class LanLoadingTest : public LoadingTest {
 protected:
  void SetUp() override {
    TutorialDone(true);
    // The seats are filled before the level is selected. There are two of them, which is why the
    // race further down must have two cars and not the six of a career race.
    s.bridge.RoomsStandIn().SetSeats({SeatRecord{"audi_tt", "Ann"}, SeatRecord{"audi_tt", "Bob"}});
    ASSERT_TRUE(info().SelectOnlineLevel(RoomRecord{1, 1, 0}));
    Open();
  }
};

TEST_F(LanLoadingTest, TheRoomsRaceStartStartsItOnceAndTapsNever) {
  RunUntilLoaded();
  // The room is told once that this player has loaded; the race then waits for the room's message
  // and not for a tap.
  EXPECT_EQ(s.bridge.RoomsStandIn().LevelLoadedReports(), 1);
  EXPECT_FALSE(Control("click_start").IsShown());
  Tap();
  s.ui.Key(13);
  EXPECT_FALSE(LevelGraphRuns());

  const std::size_t mark = Mark();
  s.pages.PostRootMessage("RaceStart", 0, 0);
  EXPECT_TRUE(LevelGraphRuns());
  // The start is given two frames to take effect before it is repeated, so the second message
  // meets a race already under way.
  s.RunFrames(2, kFrame);
  // A repeated start must not spawn the cars again or book the race twice.
  s.pages.PostRootMessage("RaceStart", 0, 0);
  EXPECT_EQ(CountSince(s, mark, "sound", s.game.ui_sound.battle_ui_button), 1u);
  // Ten more frames let any cars from the second message appear too; still two cars means that it
  // was ignored.
  s.RunFrames(10, kFrame);
  ASSERT_NE(LevelOf(s), nullptr);
  EXPECT_EQ(LevelOf(s)->m_carList.size(), 2u);
}

TEST_F(LanLoadingTest, ALostConnectionOffersTheNetworkTipAndItsAnswerLeavesTheRace) {
  RunUntilLoaded();
  std::size_t mark = Mark();
  s.pages.PostRootMessage("OnConnectionLost", 0, 0);
  EXPECT_FALSE(s.IsOpen("start_page"));
  EXPECT_TRUE(s.IsOpen("page_wlanmiss")) << "the network tip is offered";
  EXPECT_TRUE(s.world.IsPaused());
  EXPECT_EQ(s.game.ui.m_online_game_tip, OnlineGameTip::OGT_DISCONNECT);

  mark = Mark();
  // The player's answer is played by calling the script directly. It works although the page is
  // closed, and it unloads the world, asks for the lobby and brings back the main page's music.
  Page().OnLanGameTip(OnlineGameTip::OGT_DISCONNECT);
  EXPECT_FALSE(s.world.IsLoaded());
  EXPECT_EQ(CountSince(s, mark, "log", "Racing_model"), 1u) << "the lobby frame is asked for";
  EXPECT_EQ(CountSince(s, mark, "music", s.game.ui_sound.music_main_page), 1u);
}

TEST_F(LoadingTest, AnOfflineRaceIgnoresConnectionMessages) {
  TutorialDone(true);
  info().SelectLevel(1, 1);
  Open();
  // The page is open and waiting, just as in the LAN test above, so only the kind of race makes
  // the message go unheeded.
  s.pages.PostRootMessage("LanGameExit", 0, 0);
  EXPECT_TRUE(s.IsOpen("start_page"));
  EXPECT_FALSE(s.world.IsPaused());
}

}  // namespace
}  // namespace racecore::race_test
