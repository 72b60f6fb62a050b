// The results page: the count-up, the VIP share, stars, rank or distance,
// the helmet panel, the achievement rows flying in newest on top, the routes
// by mode, the upload, restart with a broken car, the video offer and keys.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "screens/screens_support.h"
#include "scripts/system_event.h"
#include "ui/script/winlose.h"

namespace racecore::screens_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the results page, mostly without a race: the fixture selects a level, Booked writes the
// race's figures into the level info, and opening the page reads them. The page then plays in
// steps over time, with entrance clips, achievement rows and a count-up that ends by setting
// m_bOver and showing the buttons. Flags, records and figures must therefore be set before the
// opening, and frames have to run before the outcome is read. Continue, restart and the back key
// play the page out before the next page opens, so routes are read half a second after the press.
constexpr int kBack = 27;

class ResultsPageTest : public ScreenTest {
 protected:
  ResultsPageTest() {
    TutorialDone(true);
    // Selecting the level gives the page its level data without a race being loaded. The helmet
    // test edits the record of this same level 1, 2.
    s.game.levelinfo.SelectLevel(1, 2);
  }
  WinLose& Page() { return Script<WinLose>("page_winlose"); }
  std::string Text(std::string_view control) { return W("page_winlose", control).PlainText(); }
  // The results of a race, as the race manager booked them.
  void Booked(double points, double cash, int stars = 2, int rank = 2) {
    info().m_racePointTotal = points;
    info().m_racePoint = points;
    info().m_raceGoldTotal = cash;
    info().m_raceRate = stars;
    info().m_raceRank = rank;
    // 83.25 s is 1 minute, 23 seconds and 25 hundredths, shown as "1:23:25".
    info().m_raceTimer = 83.25;
  }
  // Runs until the count-up is over; false when it never ended.
  bool RunToCountOver() {
    // The limit keeps a count that does not end from hanging the test; the callers check the
    // result.
    return s.RunUntil([&] { return Page().m_bOver; }, 60 * 10);
  }
  // The rows of the achievement list, top first: each row's name text.
  std::vector<std::string> ListRows() {
    std::vector<std::string> rows;
    headless::HeadlessWidget& list = W("page_winlose", "list_tech");
    for (const auto& row : list.Children()) {
      headless::HeadlessWidget* name = row->Find("st_name_tech");
      // A row reads as "key|text", for example "AR_SAFE_DRIVE|  x 2". A row without the name
      // control gives "?", so it fails the comparison instead of crashing.
      rows.push_back(name == nullptr ? "?" : name->Key() + "|" + name->PlainText());
    }
    return rows;
  }
  std::vector<std::string> ListScores() {
    std::vector<std::string> scores;
    for (const auto& row : W("page_winlose", "list_tech").Children()) {
      headless::HeadlessWidget* score = row->Find("st_score_tech");
      scores.push_back(score == nullptr ? "?" : score->PlainText());
    }
    return scores;
  }
};

TEST_F(ResultsPageTest, PointsAndCashCountUpInThreeSecondsAfterHalfASecond) {
  Booked(300, 600);
  const std::size_t mark = Mark();
  s.game.ui.OpenWindow("page_winlose");
  EXPECT_EQ(Text("st_score_level"), "0");
  EXPECT_EQ(Text("st_score_cash"), "0");
  EXPECT_EQ(Text("st_rank_report"), "2");
  EXPECT_EQ(Text("st_time_report"), "1:23:25");
  // Nothing moves in the first half second, so the count still reads 0 here.
  s.RunSeconds(0.5);
  EXPECT_EQ(Text("st_score_level"), "0");
  EXPECT_FALSE(Page().m_bOver);
  // Now 2 s after the opening, 1.5 s into a count of 3 s: half of 300 points is 150, and half of
  // 600 cash is 300. The tolerance of 10 points equals 0.1 s of counting.
  s.RunSeconds(1.5);
  const double halfway = std::stod(Text("st_score_level"));
  EXPECT_NEAR(halfway, 150, 10);
  EXPECT_NEAR(std::stod(Text("st_score_cash")), 300, 20);
  EXPECT_FALSE(Shown("page_winlose", "btn_continue"));
  ASSERT_TRUE(RunToCountOver());
  // The session clock starts at 0 because no race was run, so the end falls at 0.5 + 3 = 3.5 s.
  EXPECT_NEAR(s.clock, 3.5, 0.05);
  EXPECT_EQ(Text("st_score_level"), "300");
  EXPECT_EQ(Text("st_score_cash"), "600");
  for (const char* shown : {"btn_continue", "st_rank", "st_restart", "st_upload"}) {
    EXPECT_TRUE(Shown("page_winlose", shown)) << shown;
  }
  const std::vector<std::string> sounds = Since(mark, "sound");
  // The scroll sound starts once for the whole count, not once per frame or once per figure.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), s.game.ui_sound.ui_textscroll), 1);
}

TEST_F(ResultsPageTest, NothingEarnedEndsTheCountAsSoonAsItStarts) {
  Booked(0, 0, 0, 4);
  s.game.ui.OpenWindow("page_winlose");
  s.RunSeconds(0.5);
  EXPECT_FALSE(Page().m_bOver);
  // With nothing to add up, the count still waits its half second but is over within two frames
  // after it.
  s.RunFrames(2);
  EXPECT_TRUE(Page().m_bOver);
  EXPECT_TRUE(Shown("page_winlose", "btn_continue"));
  EXPECT_EQ(Text("st_score_level"), "0");
}

TEST_F(ResultsPageTest, TutorialRaceShowsOnlyContinueAndNoHelmetPanel) {
  TutorialDone(false);
  Booked(100, 100);
  const std::size_t mark = Mark();
  s.game.ui.OpenWindow("page_winlose");
  EXPECT_FALSE(Shown("page_winlose", "helmet_label"));
  ASSERT_TRUE(RunToCountOver());
  EXPECT_TRUE(Shown("page_winlose", "btn_continue"));
  for (const char* hidden : {"st_rank", "st_restart", "st_upload"})
    EXPECT_FALSE(Shown("page_winlose", hidden)) << hidden;
  // Opening the results and counting them in the tutorial must send the host no request at all.
  EXPECT_THAT(Since(mark, "request"), IsEmpty());
}

TEST_F(ResultsPageTest, VipShareCountsWithTheCash) {
  for (int vip : {0, 5}) {
    SCOPED_TRACE(vip);
    // Set before the opening and before the expected share is worked out, so page and test use the
    // same VIP level.
    s.game.currency.m_vip_lv = vip;
    Booked(90, 450);
    s.game.ui.OpenWindow("page_winlose");
    EXPECT_EQ(Shown("page_winlose", "st_vip_score_cash"), vip > 0);
    if (vip > 0) {
      EXPECT_EQ(Text("st_vip_score_cash"), "0");
    }
    ASSERT_TRUE(RunToCountOver());
    if (vip > 0) {
      // The share ends as a whole number, rounded down; the cash of 450 stands for the race's own
      // earnings.
      EXPECT_EQ(Text("st_vip_score_cash"), NumberText(std::floor(s.game.vip_info.GetLevelCash(450))));
    }
    s.game.ui.Close("page_winlose");
  }
}

TEST_F(ResultsPageTest, StarsShowWithTheirEffectsAndTheWinOrLoseSound) {
  for (int stars = 0; stars <= 3; ++stars) {
    SCOPED_TRACE(stars);
    Booked(10, 10, stars);
    const std::size_t mark = Mark();
    s.game.ui.OpenWindow("page_winlose");
    // The stars show at the opening, but their effects stay hidden until half a second has passed.
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(Shown("page_winlose", "fstar" + std::to_string(i)), i <= stars) << i;
      EXPECT_FALSE(Shown("page_winlose", "eff_fstar" + std::to_string(i))) << i;
    }
    EXPECT_THAT(Since(mark, "sound"),
                ::testing::Contains(stars > 0 ? s.game.ui_sound.winlose_win : s.game.ui_sound.winlose_lose));
    s.RunSeconds(0.5);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Shown("page_winlose", "eff_fstar" + std::to_string(i)), i <= stars) << i;
    const std::vector<std::string> sounds = Since(mark, "sound");
    // One star sound per star earned: 2 stars give 2 sounds, and none gives 0.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), s.game.ui_sound.winlose_star), stars);
    s.game.ui.Close("page_winlose");
  }
}

TEST_F(ResultsPageTest, RankOrDistancePerMode) {
  struct Case {
    const char* label;
    int mode;
    bool rank;
    bool distance;
  };
  // Shown as "123m": the fraction is cut off, not rounded.
  info().m_pkDist = 123.9;
  // The time trial shows neither rank nor distance, so the two flags are not opposites of each
  // other.
  for (const Case& c : {Case{"normal", MODE_NORMAL, true, false}, Case{"elimination", MODE_TAOTAI, true, false},
                        Case{"time trial", MODE_TIMING, false, false}, Case{"head-to-head", MODE_PK, false, true},
                        Case{"test drive", MODE_TEST, false, true}}) {
    SCOPED_TRACE(c.label);
    info().m_Mode = c.mode;
    Booked(10, 10);
    s.game.ui.OpenWindow("page_winlose");
    EXPECT_EQ(Shown("page_winlose", "st_rank_winlose"), c.rank);
    EXPECT_EQ(Shown("page_winlose", "st_distance_winlose"), c.distance);
    if (c.distance) {
      EXPECT_EQ(Text("st_distance_winlose"), "123m");
    }
    s.game.ui.Close("page_winlose");
  }
}

TEST_F(ResultsPageTest, HelmetPanelShowsTheGoalsAndTheHelmetsState) {
  struct Case {
    const char* label;
    double helmetBefore;
    bool newHelmet;
    bool star4;
    bool star5;
    std::string helmetClip;
    std::string star4Clip;
    std::string star5Clip;
  };
  // The record decides whether there is a helmet, and the flag whether it was won just now and
  // gets the colour clip. Once the helmet is held both goals are lit, even with their flags off as
  // in the first case. Without it, each goal follows its own flag.
  const std::vector<Case> cases{
      {"helmet won before", 1, false, false, false, "ani_not_gray", "ani_light", "ani_light"},
      {"helmet won now", 1, true, true, true, "ani_color", "ani_light", "ani_light"},
      {"no helmet, goal 4 reached", 0, false, true, false, "ani_gray", "ani_light", "ani_gray"},
      {"no helmet, nothing reached", 0, false, false, false, "ani_gray", "ani_gray", "ani_gray"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    s.game.record_level.GetRecord(1, 2)->helmet = c.helmetBefore;
    info().m_bNewArmet = c.newHelmet;
    info().m_bStar4 = c.star4;
    info().m_bStar5 = c.star5;
    Booked(10, 10);
    // Taken inside the loop, so that clips started by an earlier case cannot satisfy the checks of
    // this one.
    const std::size_t mark = Mark();
    s.game.ui.OpenWindow("page_winlose");
    EXPECT_TRUE(Shown("page_winlose", "helmet_label"));
    const std::vector<std::string> clips = Since(mark, "play clip");
    EXPECT_THAT(clips, ::testing::Contains("page_winlose.helmet_ani " + c.helmetClip));
    EXPECT_THAT(clips, ::testing::Contains("page_winlose.wl_star4_label " + c.star4Clip));
    EXPECT_THAT(clips, ::testing::Contains("page_winlose.wl_star5_label " + c.star5Clip));
    s.game.ui.Close("page_winlose");
  }
}

TEST_F(ResultsPageTest, GoalLabelsShowKeyCountAndUnit) {
  struct Case {
    std::string_view key;
    bool shown;
    bool unitShown;
    std::string unit;
  };
  // A reference to the selected level's own row: the edits below change the data the page reads.
  LevelRow& row = *info().m_levelData;
  // Times carry "s" and distances "m", plain counts have no unit, and an empty key hides the whole
  // label.
  for (const Case& c : {Case{"AR_FLY_TIME", true, true, "s"}, Case{"AR_DRIFT_DIST", true, true, "m"},
                        Case{"AR_PERFECT_ROUND", true, false, ""}, Case{"", false, false, ""}}) {
    SCOPED_TRACE(std::string(c.key));
    row.m_star4 = c.key;
    row.m_star4_count = 3;
    Booked(10, 10);
    s.game.ui.OpenWindow("page_winlose");
    EXPECT_EQ(Shown("page_winlose", "wl_star4_label"), c.shown);
    if (c.shown) {
      EXPECT_EQ(W("page_winlose", "dt_star4_label").Key(), c.key);
      EXPECT_EQ(Text("dt_star4_count"), "3");
      EXPECT_EQ(Shown("page_winlose", "dt_star4_count_"), c.unitShown);
      if (c.unitShown) {
        EXPECT_EQ(Text("dt_star4_count_"), c.unit);
      }
    }
    s.game.ui.Close("page_winlose");
  }
}

TEST_F(ResultsPageTest, EventRaceHidesTheHelmetGreysUploadAndDisablesRestart) {
  // A best lap is stored, so the grey upload button comes from the event race and not from a
  // missing time.
  s.game.record_level.GetCityRecord(info().m_City)->time = 40;
  info().m_bEventGame = true;
  Booked(10, 10);
  s.game.ui.OpenWindow("page_winlose");
  EXPECT_FALSE(Shown("page_winlose", "helmet_label"));
  EXPECT_FALSE(W("page_winlose", "btn_upload").IsInputEnabled());
  EXPECT_FALSE(W("page_winlose", "btn_restart").IsInputEnabled());
}

TEST_F(ResultsPageTest, AchievementRowsFlyInOneByOneNewestOnTopInTheTablesOrder) {
  // Given in an order different from the table's, so that the checks below can tell sorting from
  // simply keeping the order.
  info().m_achvList = {{"AR_SAFE_DRIVE", 2}, {"AR_RACEOVER_WIN", 1}, {"AR_FLY_TIME", 2.5}, {"AR_PERFECT_ROUND", 1}};
  Booked(160, 100);
  const std::size_t mark = Mark();
  s.game.ui.OpenWindow("page_winlose");
  EXPECT_THAT(ListRows(), IsEmpty());
  // The page body (0.5 s) and the score pane (0.4 s) come in first.
  s.RunSeconds(0.85);
  EXPECT_THAT(ListRows(), IsEmpty());
  // Notes the row count whenever it changes. The sequence 1, 2, 3, 4 proves that no two rows came
  // in the same frame and that none was taken away.
  std::vector<std::size_t> counts;
  for (int frame = 0; frame < 120; ++frame) {
    s.Frame(1.0 / 60);
    const std::size_t rows = ListRows().size();
    if (rows != (counts.empty() ? 0 : counts.back())) counts.push_back(rows);
  }
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 4}));
  // Table order: perfect round, safe drive, race over win, air time; newest on top.
  EXPECT_THAT(ListRows(), ElementsAre("AR_FLY_TIME|  x 2.5", "AR_RACEOVER_WIN|  x 1", "AR_SAFE_DRIVE|  x 2",
                                      "AR_PERFECT_ROUND|  x 1"));
  // Listed from the top like the rows: 2.5 of air time at 5 points gives 12.5, and 2 safe drives
  // at 10 give 20.
  EXPECT_THAT(ListScores(), ElementsAre("+12.5", "+160", "+20", "+10"));
  const std::vector<std::string> sounds = Since(mark, "sound");
  // One sound per row that came in, four in all.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), s.game.ui_sound.winlose_list_count), 4);

  // The next opening reuses the rows and starts with an empty list.
  info().m_achvList = {{"AR_RACEOVER_BASIC", 1}};
  s.game.ui.Close("page_winlose");
  s.game.ui.OpenWindow("page_winlose");
  EXPECT_THAT(ListRows(), IsEmpty());
  s.RunSeconds(1.5);
  EXPECT_THAT(ListRows(), ElementsAre("AR_RACEOVER_BASIC|  x 1"));
  // One row is listed now, yet the page still holds the four made by the first opening, since rows
  // are kept for later use.
  EXPECT_EQ(Page().m_li_tech.size(), 4u);
}

TEST_F(ResultsPageTest, TestDrivePointsAreAThirdRoundedUpAndBareCountsOnResultsFirstBuilds) {
  info().m_Mode = MODE_TEST;
  // This flag drops the "  x " in front of the counts, so the expected names end in the bare
  // number.
  s.game.channel.m_bdian = true;
  info().m_achvList = {{"AR_SAFE_DRIVE", 2}, {"AR_FLY_TIME", 1.5}};
  Booked(48, 0);
  s.game.ui.OpenWindow("page_winlose");
  s.RunSeconds(2);
  EXPECT_THAT(ListRows(), ElementsAre("AR_FLY_TIME|1.5", "AR_SAFE_DRIVE|2"));
  // The third is rounded up per unit, before the count is applied. A safe drive goes from 10 to 4,
  // and 2 of them give 8; rounding the total of 20 would give 7. Air time goes from 5 to 2, and
  // 1.5 of it gives 3.
  EXPECT_THAT(ListScores(), ElementsAre("+3", "+8"));
}

class ResultsRouteTest : public ResultsPageTest {
 protected:
  // Continue pressed and the way out played: the pages opened and closed.
  std::vector<std::string> ContinueRoute() {
    s.game.ui.OpenWindow("page_winlose");
    EXPECT_TRUE(RunToCountOver());
    // Taken after the count is over, so the route holds nothing from the opening or the count.
    const std::size_t mark = Mark();
    EXPECT_TRUE(s.Click("page_winlose", "btn_continue"));
    // Input is cut at the click itself, before the way out has played, so a second press cannot
    // start it again.
    EXPECT_FALSE(W("page_winlose", "st_winlose").IsInputEnabled());
    s.RunSeconds(0.5);
    // Kept for the caller, who may want other calls of the same stretch, such as the music.
    m_routeMark = mark;
    return PageChanges(mark);
  }
  std::size_t m_routeMark = 0;
};

TEST_F(ResultsRouteTest, TestDriveOfACarNotOwnedOffersItOverTheRepairCamera) {
  struct Case {
    const char* label;
    bool tutorialDone;
    bool owned;
    std::vector<std::string> pages;
    bool levelStays;
  };
  // Only the offer of a car not owned keeps the level loaded, because its pages stand over the
  // track's fixed camera. The other two routes go to the lobby and unload it. In the third case
  // the car is not owned either, but the unfinished tutorial takes precedence over the offer.
  const std::vector<Case> cases{
      {"not owned", true, false, {"close page_winlose", "open window buycar", "open window test_drive_data"}, true},
      {"owned",
       true,
       true,
       {"close page_winlose", "open window Racing_model", "open window Shenya", "open dialog regbox"},
       false},
      // The garage starts the menu tutorial, whose gift box opens in the next frame.
      {"first drive of a new player",
       false,
       false,
       {"close page_winlose", "open window Racing_model", "open window Shenya", "open dialog giftbox"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TutorialDone(c.tutorialDone);
    ASSERT_TRUE(race_test::RunToRaceBegin(s, 0, 2));
    const int testCar = info().GetCurLevel()->m_testDrive;
    // The car is the one named by the level's own data, so its record is looked up after the race
    // has started.
    s.game.record_car.GetRecord(testCar)->unlock = c.owned;
    Booked(30, 0);
    EXPECT_EQ(ContinueRoute(), c.pages);
    // The level manager is null once the level is unloaded, which makes it the test for whether
    // the race is still there.
    EXPECT_EQ(info().m_levelManager != nullptr, c.levelStays);
    if (c.levelStays) {
      EXPECT_EQ(s.world.CameraStandIn().Current().positionTrack, "camera_fix_pos");
    } else {
      EXPECT_THAT(Since(m_routeMark, "music"), ElementsAre(s.game.ui_sound.music_main_page));
    }
    info().StopLevel();
    for (const char* page : {"regbox", "test_drive_data", "buycar", "Racing_model", "Racing_body"}) {
      s.game.ui.Close(page);
    }
  }
}

TEST_F(ResultsRouteTest, OtherRacesGoToTheRepairPageWithTheRateDialogAtSomeCounts) {
  struct Case {
    int finished;
    bool rateChannel;
    bool rated;
    bool googlePlus;
    bool dialog;
  };
  // The dialog is due after 2, 10, 20 and 40 finished races, and 3 and 41 show that the counts
  // must match exactly. The last three cases use counts that are due, so that the missing channel
  // flag, the earlier rating and the googlePlus flag each prevent the dialog on their own.
  const std::vector<Case> cases{
      {2, true, false, false, true},   {10, true, false, false, true}, {20, true, false, false, true},
      {40, true, false, false, true},  {3, true, false, false, false}, {41, true, false, false, false},
      {2, false, false, false, false}, {10, true, true, false, false}, {20, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.finished) + (c.rateChannel ? " rate" : "") + (c.rated ? " rated" : "") +
                 (c.googlePlus ? " gplus" : ""));
    s.game.record_racer.m_finish_count = c.finished;
    s.game.channel.m_bRate = c.rateChannel;
    s.game.channel.m_bGooglePlus = c.googlePlus;
    if (c.rated) s.game.currency.m_rate = true;
    Booked(10, 10);
    std::vector<std::string> expected{"close page_winlose", "open window page_weihu"};
    if (c.dialog) expected.push_back("open dialog rate");
    EXPECT_EQ(ContinueRoute(), expected);
    // Set back because the session carries it into the next case; the other flags are written anew
    // in each pass.
    if (c.rated) s.game.currency.m_rate = false;
    for (const char* page : {"page_weihu", "rate"}) s.game.ui.Close(page);
  }
}

TEST_F(ResultsRouteTest, BackKeyContinuesWhileThePageTakesInputEvenBeforeTheCountEnds) {
  Booked(300, 300);
  s.game.ui.OpenWindow("page_winlose");
  // One second in, the count of 300 is still running and the continue button is not yet shown, but
  // the back key already works.
  s.RunSeconds(1);
  std::size_t mark = Mark();
  EXPECT_EQ(Page().EventKeyUp(kBack), 1);
  EXPECT_FALSE(s.GetPage("page_winlose")->Root().IsInputEnabled());
  // On the way out the back key is ignored.
  EXPECT_EQ(Page().EventKeyUp(kBack), 1);
  s.RunSeconds(0.5);
  EXPECT_THAT(PageChanges(mark), ElementsAre("close page_winlose", "open window page_weihu"));
  const std::vector<std::string> clips = Since(mark, "play clip");
  // The second press is answered with 1 like the first but must not play the way out again, hence
  // a single clip.
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "page_winlose.st_winlose ani_winlose_out"), 1);
}

TEST_F(ResultsRouteTest, RestartWithABrokenCarFallsBackToContinue) {
  for (bool broken : {true, false}) {
    SCOPED_TRACE(broken ? "broken car" : "healthy car");
    ASSERT_TRUE(race_test::RunToRaceBegin(s, 1, 2));
    // A life of 0 makes the car broken; 300 leaves it fit to drive.
    s.game.record_car.GetRecord(info().m_player->m_typeNum)->life = broken ? 0 : 300;
    Booked(10, 10);
    s.game.ui.OpenWindow("page_winlose");
    ASSERT_TRUE(RunToCountOver());
    const std::size_t mark = Mark();
    ASSERT_TRUE(s.Click("page_winlose", "btn_restart"));
    s.RunSeconds(0.5);
    if (broken) {
      EXPECT_THAT(PageChanges(mark), ElementsAre("close page_winlose", "open window page_weihu"));
      // With a broken car the level stays loaded and the repair page opens, just as after
      // continue. The healthy car unloads it once and goes to the loading page.
      EXPECT_THAT(Since(mark, "unload level"), IsEmpty());
    } else {
      // A superset, because other pages may open or close in the same half second.
      EXPECT_THAT(PageChanges(mark), ::testing::IsSupersetOf({"close page_winlose", "open window start_page"}));
      EXPECT_EQ(Since(mark, "unload level").size(), 1u);
    }
    info().StopLevel();
    for (const char* page : {"page_weihu", "start_page", "Racing_body"}) s.game.ui.Close(page);
  }
}

TEST_F(ResultsPageTest, UploadPostsTheCityBestLapOncePerOpeningAndShowsItsTip) {
  // The lap is stored in seconds and posted in thousandths: 32.001 becomes 32001.
  s.game.record_level.GetCityRecord(info().m_City)->time = 32.001;
  Booked(10, 10);
  s.game.ui.OpenWindow("page_winlose");
  EXPECT_TRUE(W("page_winlose", "btn_upload").IsInputEnabled());
  const std::size_t mark = Mark();
  ASSERT_TRUE(s.Click("page_winlose", "btn_upload"));
  // The result of the second click is left unchecked, since the first has already disabled the
  // button. The single posted score below proves that it had no effect.
  s.Click("page_winlose", "btn_upload");
  EXPECT_FALSE(W("page_winlose", "btn_upload").IsInputEnabled());
  const std::string board = *s.game.leaderboard_data.GetId(info().m_City);
  std::vector<double> posted;
  for (const headless::HostCall& call : race_test::CallsSince(s, mark)) {
    // A parameter that is not a number is noted as -1, so it shows up in the comparison instead of
    // being dropped.
    if (call.kind == "board score") posted.push_back(ValueNumber(call.param).value_or(-1));
  }
  EXPECT_EQ(posted, std::vector<double>{32001});
  EXPECT_FALSE(Shown("page_winlose", "knav_bg6_54"));
  // The tip is not there right after the click and has to be visible 0.35 s later.
  s.RunSeconds(0.35);
  EXPECT_TRUE(Shown("page_winlose", "knav_bg6_54"));
  ASSERT_TRUE(s.Click("page_winlose", "noname_16"));
  EXPECT_FALSE(Shown("page_winlose", "knav_bg6_54"));
  (void)board;
}

TEST_F(ResultsPageTest, UploadIsGreyedWithoutABestLapAndInTestDrives) {
  struct Case {
    const char* label;
    double best;
    int mode;
    bool enabled;
  };
  // The test drive has a best lap of 35 and is still refused, so the mode alone is enough to grey
  // the button.
  for (const Case& c : {Case{"no best lap", 0, MODE_NORMAL, false}, Case{"best lap", 35, MODE_NORMAL, true},
                        Case{"test drive", 35, MODE_TEST, false}}) {
    SCOPED_TRACE(c.label);
    s.game.record_level.GetCityRecord(info().m_City)->time = c.best;
    info().m_Mode = c.mode;
    Booked(10, 10);
    s.game.ui.OpenWindow("page_winlose");
    EXPECT_EQ(W("page_winlose", "btn_upload").IsInputEnabled(), c.enabled);
    // Restart stays enabled in all three cases; its greying belongs to the event race.
    EXPECT_TRUE(W("page_winlose", "btn_restart").IsInputEnabled());
    s.game.ui.Close("page_winlose");
  }
}

TEST_F(ResultsPageTest, VideoOfferOnlyOnTheFirstFourthAndSeventhOpening) {
  s.game.channel.m_bVideo = true;
  // The host's answer is fixed to yes, so the number of the opening is what decides.
  s.bridge.SetAnswer(SystemEvent::SE_VIDEO_AVAILABLE, true);
  Booked(10, 10);
  std::vector<int> offered;
  for (int opening = 1; opening <= 8; ++opening) {
    s.game.ui.OpenWindow("page_winlose");
    // The offer is read after one frame of the open page rather than straight after the opening.
    s.Frame(1.0 / 60);
    if (Shown("page_winlose", "st_video_wl")) offered.push_back(opening);
    s.game.ui.Close("page_winlose");
  }
  // The offer returns at every third opening: 1, 1 + 3 = 4, 4 + 3 = 7. Eight openings are enough
  // to see the gaps on both sides of 4 and 7.
  EXPECT_EQ(offered, (std::vector<int>{1, 4, 7}));
}

TEST_F(ResultsPageTest, WatchingTheVideoHidesTheOfferForThatOpening) {
  s.game.channel.m_bVideo = true;
  s.bridge.SetAnswer(SystemEvent::SE_VIDEO_AVAILABLE, true);
  Booked(10, 10);
  s.game.ui.OpenWindow("page_winlose");
  s.Frame(1.0 / 60);
  // The first opening of the session carries the offer; without this check a missing offer would
  // pass as a hidden one at the end.
  ASSERT_TRUE(Shown("page_winlose", "st_video_wl"));
  const std::size_t mark = Mark();
  ASSERT_TRUE(s.Click("page_winlose", "btn_watch_wl"));
  EXPECT_TRUE(s.game.currency.m_bVideo);
  EXPECT_THAT(Since(mark, "request"), ::testing::Contains(Code(SystemEvent::SE_VIDEO)));
  // The offer gets half a second to leave the page, so its state is not read right after the
  // click.
  s.RunSeconds(0.5);
  EXPECT_FALSE(Shown("page_winlose", "st_video_wl"));
}

}  // namespace
}  // namespace racecore::screens_test
